// The download cache's files: "<digest>.bundle", their modification time as the last use.
#include "engine/bundle/download_cache.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "engine/core/content_paths.h"
#include "engine/core/engine_reset.h"
#include "engine/core/log.h"
#include "engine/core/safe_file.h"

namespace engine {
namespace {

// Keeps bundle bodies as files in one folder, with the folder itself as the index: listings,
// totals and evictions scan it afresh, and a file's modification time says when it was last used.
// Store checks a body, writes it, stamps it and then evicts; Read stamps what it returns, and Open
// loads a bundle from what Read gives. In memory a cache holds only its folder, its bound and the
// last stamp given out.
constexpr const char* kExtension = ".bundle";

// The temporaries WriteFileAtomically leaves when a process dies mid-write.
bool IsTemporaryName(const std::string& name) { return name.find(".tmp-") != std::string::npos; }

// Splits nanoseconds into seconds and remainder, and StampOf joins them again: 3000000005 is 3 s
// and 5 ns. The result is ignored, since a failed stamp affects only the order of eviction.
void SetStamp(const std::filesystem::path& path, std::int64_t stamp) {
  timespec times[2];
  times[0].tv_sec = times[1].tv_sec = stamp / 1000000000;
  times[0].tv_nsec = times[1].tv_nsec = stamp % 1000000000;
  ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}
// Temporaries older than this belong to a run that died while writing.
constexpr std::int64_t kStaleTemporaryNs = 60ll * 1000000000ll;

std::int64_t StampOf(const struct stat& st) {
  return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000ll + st.st_mtim.tv_nsec;
}

std::int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The process's cache with the persistent data folder it was made for, so that a change of folder
// can be noticed.
struct DefaultState {
  std::unique_ptr<DownloadCache> cache;
  std::filesystem::path data;
};

DefaultState& D() {
  static DefaultState d;
  return d;
}

// Runs during static initialisation to register the reset. The reset destroys the default cache,
// so a reference from Default() must not be kept across it.
[[maybe_unused]] const bool kResetRegistered = (EngineReset::Register("engine.download_cache", [] { D() = {}; }), true);

}  // namespace

// A constructor cannot return an error, so an unusable folder is passed over here and reported by
// Store, which checks it again. Otherwise leftover temporaries are swept.
DownloadCache::DownloadCache(std::filesystem::path folder, std::uint64_t maxBytes)
    : folder_(std::move(folder)), maxBytes_(maxBytes) {
  if (!EnsureFolder()) return;
  std::error_code ec;
  const std::int64_t now = NowNs();
  for (auto it = std::filesystem::directory_iterator(folder_, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
    struct stat st;
    const auto name = it->path().filename().string();
    if (!IsTemporaryName(name) || ::lstat(it->path().c_str(), &st) != 0) continue;
    // The age limit of 60 s spares a temporary that may still be in the middle of being written.
    if (now - StampOf(st) > kStaleTemporaryNs) std::filesystem::remove(it->path(), ec);
  }
}

// Makes the cache on first use and again when the data folder differs from the remembered one. The
// old object is destroyed then, and references to it with it.
DownloadCache& DownloadCache::Default() {
  auto& d = D();
  const auto data = ContentPaths::PersistentData();
  if (!d.cache || d.data != data) {
    d.cache = std::make_unique<DownloadCache>(data / "BundleCache");
    d.data = data;
  }
  return *d.cache;
}

Result<void> DownloadCache::EnsureFolder() const {
  struct stat st;
  // lstat does not follow a link, so a link to a real folder is still seen as a link and refused.
  if (::lstat(folder_.c_str(), &st) == 0) {
    if (S_ISLNK(st.st_mode)) return Error{"the download cache folder " + folder_.string() + " is a symbolic link"};
    if (!S_ISDIR(st.st_mode)) return Error{"the download cache folder " + folder_.string() + " is not a folder"};
    return {};
  }
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (ec) return Error{"cannot make the download cache folder " + folder_.string() + ": " + ec.message()};
  return {};
}

// URL and hash together form the key, so a new hash under the same URL gets its own file, and the
// older one stays until it is evicted or removed.
std::filesystem::path DownloadCache::PathFor(const std::string& url, const Hash128& hash) const {
  // The URL never becomes a file name: only a digest of the whole key does.
  return folder_ / (Hash128::OfText(url + "\n" + hash.ToString()).ToString() + kExtension);
}

// Looks only for a regular file under the key's name: the contents are not opened, and the last
// use is not changed.
bool DownloadCache::IsCached(const std::string& url, const Hash128& hash) const {
  if (hash.IsZero()) return false;
  struct stat st;
  return ::lstat(PathFor(url, hash).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// If the clock reads 5000 and the last stamp was also 5000, the result is 6000; if the clock then
// reads 9000, it is 9000. The same step covers a clock set back.
std::int64_t DownloadCache::NextStamp() {
  // File times tick coarsely; the stamps of one cache still strictly increase, so "least
  // recently used" never ties within a run.
  lastStamp_ = std::max(NowNs(), lastStamp_ + 1000);
  return lastStamp_;
}

// Every check comes before the first disk access, so a refused body leaves an earlier file under
// the same key as it was.
Result<void> DownloadCache::Store(const std::string& url, const Hash128& hash, int status, ByteView body) {
  if (status < 200 || status > 299) return Error{"HTTP status " + std::to_string(status) + ": not cached"};
  if (hash.IsZero()) return Error{"an all-zero hash is never cached"};
  if (body.size() > maxBytes_)
    return Error{"a body of " + std::to_string(body.size()) + " bytes is larger than the cache (" +
                 std::to_string(maxBytes_) + " bytes)"};
  BundleLimits limits;
  // The validator's size cap follows this cache's bound; the other limits keep their defaults.
  limits.maxBundleBytes = maxBytes_;
  if (auto valid = AssetBundle::Validate(body, limits); !valid) return Error{"not a bundle: " + valid.ErrorText()};
  if (auto folder = EnsureFolder(); !folder) return folder;
  const auto path = PathFor(url, hash);
  if (auto written = WriteFileAtomically(path, body); !written) return written;
  // Must follow the write, which gives the file a time of its own.
  SetStamp(path, NextStamp());
  // The new file is exempt, so storing makes room by dropping others.
  Evict(path);
  return {};
}

Result<Bytes> DownloadCache::Read(const std::string& url, const Hash128& hash) {
  if (hash.IsZero()) return Error{"an all-zero hash is never cached"};
  const auto path = PathFor(url, hash);
  // The read is capped by the present bound, so a larger file fails here. A failed read leaves the
  // stamp alone.
  auto bytes = ReadRegularFile(path, maxBytes_);
  if (bytes) SetStamp(path, NextStamp());
  return bytes;
}

// Goes through Read, so the file counts as just used even if it then fails to load. A missing body
// comes back as Read's error.
Result<AssetBundleHandle> DownloadCache::Open(const std::string& url, const Hash128& hash, const BundleLimits& limits) {
  auto bytes = Read(url, hash);
  if (!bytes) return bytes.GetError();
  auto bundle = AssetBundle::LoadFromMemory(bytes.Value(), url, limits);
  // A file that no longer opens helps nobody: the next transfer stores it afresh. One that is
  // sound but clashes with an open bundle's name stays.
  if (!bundle && !AssetBundle::Validate(bytes.Value(), limits)) {
    std::error_code ec;
    std::filesystem::remove(PathFor(url, hash), ec);
  }
  return bundle;
}

// False also when the removal failed; the reason is dropped.
bool DownloadCache::Remove(const std::string& url, const Hash128& hash) {
  std::error_code ec;
  return std::filesystem::remove(PathFor(url, hash), ec);
}

// Stops at the first file that cannot be removed; those before it are already gone. A file that
// vanished since the scan is no error.
Result<void> DownloadCache::Clear() {
  for (auto& f : Scan()) {
    std::error_code ec;
    std::filesystem::remove(f.path, ec);
    if (ec) return Error{"cannot remove " + f.path.string() + ": " + ec.message()};
  }
  return {};
}

// Lists the stored bodies, oldest stamp first, with equal stamps ordered by path so that the
// result is repeatable. A folder that cannot be opened gives an empty list. Temporaries, other
// extensions and anything but regular files are left out, so Clear and Evict do not touch them.
std::vector<DownloadCache::FileInfo> DownloadCache::Scan() const {
  std::vector<FileInfo> out;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(folder_, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
    const auto name = it->path().filename().string();
    if (IsTemporaryName(name) || it->path().extension() != kExtension) continue;
    struct stat st;
    if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    out.push_back({it->path(), static_cast<std::uint64_t>(st.st_size), StampOf(st)});
  }
  std::sort(out.begin(), out.end(), [](const FileInfo& a, const FileInfo& b) {
    return a.stamp != b.stamp ? a.stamp < b.stamp : a.path < b.path;
  });
  return out;
}

std::uint64_t DownloadCache::TotalBytes() const {
  std::uint64_t total = 0;
  for (auto& f : Scan()) total += f.size;
  return total;
}

std::vector<std::filesystem::path> DownloadCache::Files() const {
  std::vector<std::filesystem::path> out;
  for (auto& f : Scan()) out.push_back(f.path);
  return out;
}

void DownloadCache::SetMaxBytes(std::uint64_t maxBytes) {
  maxBytes_ = maxBytes;
  // The empty path matches no scanned file, so none is exempt.
  Evict({});
}

// Drops files from the oldest on until the total fits. With a bound of 100 and files of 40, 50 and
// 30 bytes, the total of 120 falls to 80 after the first, and the rest stay.
void DownloadCache::Evict(const std::filesystem::path& keep) {
  auto files = Scan();
  std::uint64_t total = 0;
  for (auto& f : files) total += f.size;
  for (auto& f : files) {
    if (total <= maxBytes_) break;
    if (f.path == keep) continue;
    std::error_code ec;
    // Only a real removal lowers the total; if one fails, the next file goes instead.
    if (std::filesystem::remove(f.path, ec)) total -= f.size;
  }
}

}  // namespace engine
