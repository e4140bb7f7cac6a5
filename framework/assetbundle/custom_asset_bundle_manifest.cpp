// The manifest file: N, names, dependency counts, dependency indices, hash texts, sizes, flags,
// all inside one gzip stream. Reading checks every count against the bytes left before it
// allocates, so no file can make it loop, crash or grow beyond its own size.
#include "framework/assetbundle/custom_asset_bundle_manifest.h"

#include <chrono>
#include <set>
#include <unordered_set>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/safe_file.h"
#include "engine/data/gzip.h"
#include "framework/core/basic_config.h"
#include "framework/debug/kq_debug.h"

namespace KQ::AssetBundle {
namespace {

// Reads, builds, writes and queries the list of bundles with their dependencies, hashes, sizes and
// flags. Entries lie in order in entries_, and index_ maps each name to its position there; file
// dependencies are such positions, while in memory they are names. Loading decompresses, parses
// into local lists and touches the members only when everything has passed, and
// ToUncompressedBytes writes the same fields in the same order. Queries go through Lookup, which
// lowers the name it is given, and the dependency walk calls it for each bundle it visits.
std::string Lower(std::string s) {
  // Only ASCII letters change, so the result does not depend on the locale and the bytes of
  // multi-byte UTF-8 characters stay as they are.
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Reads forward through bytes it does not own, so the buffer must outlive it. A failed number or
// byte read leaves the position where it was; a failed string read may already have passed part of
// its prefix.
class Cursor {
 public:
  explicit Cursor(const engine::Bytes& b) : b_(b) {}
  // The position never passes the end, so this subtraction cannot wrap.
  std::size_t Left() const { return b_.size() - pos_; }
  bool Int32(std::int32_t* v) {
    if (Left() < 4) return false;
    std::uint32_t u = 0;
    // Least significant byte first, whatever the machine's own order: 2C 01 00 00 reads as 0x2C +
    // 0x100 = 300.
    for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(b_[pos_ + i]) << (8 * i);
    pos_ += 4;
    *v = static_cast<std::int32_t>(u);
    return true;
  }
  bool Int64(std::int64_t* v) {
    if (Left() < 8) return false;
    std::uint64_t u = 0;
    for (int i = 0; i < 8; ++i) u |= static_cast<std::uint64_t>(b_[pos_ + i]) << (8 * i);
    pos_ += 8;
    *v = static_cast<std::int64_t>(u);
    return true;
  }
  bool Byte(std::uint8_t* v) {
    if (Left() < 1) return false;
    *v = b_[pos_++];
    return true;
  }
  // A length in 7-bit groups, at most five bytes and within 31 bits, as the writer makes it.
  bool String(std::string* s, std::string* error) {
    std::uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
      std::uint8_t b;
      // Returns false with the error text still empty; callers take that to mean the data ended
      // early.
      if (!Byte(&b)) return false;
      // The fifth byte may use only its low three bits, which makes 28 + 3 = 31 bits. The mask
      // also covers the continuation bit, so the loop cannot go on to a sixth byte.
      if (shift == 28 && (b & 0xF8)) {
        *error = "a string length prefix is too long";
        return false;
      }
      // The lowest group comes first: AC 02 gives 0x2C + (2 << 7) = 44 + 256 = 300.
      length |= static_cast<std::uint32_t>(b & 0x7F) << shift;
      if (!(b & 0x80)) break;
    }
    // Checked before the assignment, so a false length neither reads past the buffer nor allocates
    // for it.
    if (length > Left()) {
      *error = "a string is longer than the data left";
      return false;
    }
    s->assign(reinterpret_cast<const char*>(b_.data() + pos_), length);
    pos_ += length;
    return true;
  }

 private:
  const engine::Bytes& b_;
  std::size_t pos_ = 0;
};

void PutInt32(engine::Bytes& out, std::int32_t v) {
  // Shifting the unsigned form keeps negative values well defined; the reader casts back the same
  // way.
  auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}
void PutInt64(engine::Bytes& out, std::int64_t v) {
  auto u = static_cast<std::uint64_t>(v);
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}
void PutString(engine::Bytes& out, const std::string& s) {
  auto n = static_cast<std::uint32_t>(s.size());
  // Each pass writes the low seven bits with the continuation bit set: 300 becomes AC, then 02, as
  // the reader's String expects.
  while (n >= 0x80) {
    out.push_back(static_cast<std::uint8_t>(n | 0x80));
    n >>= 7;
  }
  out.push_back(static_cast<std::uint8_t>(n));
  out.insert(out.end(), s.begin(), s.end());
}

}  // namespace

// The state of one dependency walk, shared by all its nested Visit calls.
struct CustomAssetBundleManifest::Walk {
  // The caller's list, which keeps the order of discovery; members holds the same names for quick
  // lookup.
  std::vector<std::string>* set = nullptr;
  std::unordered_set<std::string> members;
  // Lower-case names on the path from the start to the current bundle, not everything seen so far.
  std::set<std::string> visiting;
  bool cycleReported = false;
  std::string start;
};

// A failure is only logged and leaves the manifest empty; a caller that must tell the difference
// uses Load and its result.
CustomAssetBundleManifest::CustomAssetBundleManifest(engine::ByteView data) {
  if (auto r = Load(data); !r) engine::Log::Error("Bundle manifest not read: " + r.ErrorText());
}

engine::Result<void> CustomAssetBundleManifest::Load(engine::ByteView data) {
  // Cleared before parsing, so after a failed load the manifest is empty rather than still holding
  // the earlier content.
  entries_.clear();
  index_.clear();
  return LoadFromGZip(data);
}

// Adds to the entries already present; Load is the variant that starts afresh. Every early return
// comes before the members are changed, so a bad file leaves them as they were.
engine::Result<void> CustomAssetBundleManifest::LoadFromGZip(engine::ByteView data) {
  // The limit applies to the decompressed size, so a small file cannot expand without bound.
  auto content = engine::GzipDecompress(data, kMaxContentBytes);
  if (!content) return engine::Error{"manifest: " + content.ErrorText()};
  Cursor in(*content);
  const auto cut = [] { return engine::Error{"manifest: the data ends before the last field"}; };
  std::int32_t n = 0;
  if (!in.Int32(&n)) return cut();
  // Every name takes at least one byte, so a count beyond the bytes left is a lie.
  if (n < 0 || static_cast<std::size_t>(n) > in.Left())
    return engine::Error{"manifest: bundle count " + std::to_string(n) + " does not fit the data"};
  std::vector<std::string> names(static_cast<std::size_t>(n));
  std::vector<Info> infos(static_cast<std::size_t>(n));
  const bool timed = BasicConfig::IsDebugModeActive();
  const auto started = std::chrono::steady_clock::now();
  std::string error;
  for (std::int32_t i = 0; i < n; ++i) {
    if (!in.String(&names[i], &error)) return error.empty() ? cut() : engine::Error{"manifest: " + error};
    // This hash is not in the file; it is derived from the name on each load.
    infos[i].fileNameHash_ = GetAssetBunldeFileNameHash(names[i]);
  }
  if (timed) {
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    KQDebug::Log("CreateFileNameHash:" + NumberText(ms) + "ms");
  }
  // A running total over all bundles, in 64 bits so that adding up large counts cannot wrap.
  std::uint64_t indices = 0;
  for (auto& info : infos) {
    std::int32_t count = 0;
    if (!in.Int32(&count)) return cut();
    if (count < 0) return engine::Error{"manifest: a negative dependency count"};
    indices += static_cast<std::uint64_t>(count);
    // An index takes four bytes, so counts of 2, 1 and 4 need 28 bytes still unread. The check
    // stands before resize, so the allocation stays in proportion to the data. It is a rough
    // bound, as the bytes left still include later counts; the reads below find an exact shortage.
    if (indices * 4 > in.Left()) return engine::Error{"manifest: dependency counts do not fit the data"};
    info.dependencies_.resize(static_cast<std::size_t>(count));
  }
  for (auto& info : infos)
    for (auto& dependency : info.dependencies_) {
      std::int32_t index = 0;
      if (!in.Int32(&index)) return cut();
      if (index < 0 || index >= n)
        return engine::Error{"manifest: dependency index " + std::to_string(index) + " is out of range"};
      // Stored as a name because positions in the file need not match positions in entries_ when
      // entries were there before. The names must stay intact until here, so they are moved out
      // only in the last loop.
      dependency = names[static_cast<std::size_t>(index)];
    }
  for (std::int32_t i = 0; i < n; ++i) {
    std::string text;
    if (!in.String(&text, &error)) return error.empty() ? cut() : engine::Error{"manifest: " + error};
    auto hash = engine::Hash128::Parse(text);
    if (!hash) return engine::Error{"manifest: hash of '" + engine::Clipped(names[i]) + "': " + hash.ErrorText()};
    infos[i].hash_ = *hash;
  }
  for (auto& info : infos)
    if (!in.Int64(&info.fileSize_)) return cut();
  for (auto& info : infos) {
    std::uint8_t flag = 0;
    if (!in.Byte(&flag)) return cut();
    // Any value but 0 counts as set; the writer produces only 0 and 1.
    info.byPlatform_ = flag != 0;
  }
  // Catches a name repeated within this file, while index_ catches one that was there before. Both
  // are checked for all names before the first entry is added.
  std::unordered_set<std::string> fresh;
  for (auto& name : names)
    if (index_.count(name) || !fresh.insert(name).second)
      return engine::Error{"manifest: bundle '" + engine::Clipped(name) + "' is listed twice"};
  for (std::int32_t i = 0; i < n; ++i) {
    // The size before the insertion is the new entry's position. The key is copied from the name
    // before the next line moves it away.
    index_[names[i]] = entries_.size();
    entries_.emplace_back(std::move(names[i]), std::move(infos[i]));
  }
  return {};
}

void CustomAssetBundleManifest::Add(const std::string& bundleName, std::vector<std::string> dependencies,
                                    engine::Hash128 hash, std::int64_t fileSize, bool byPlatform) {
  // Lookup lowers every name it is asked for, so an entry stored with capitals could never be
  // found.
  if (bundleName != Lower(bundleName))
    throw engine::ArgumentError("a bundle name must be in lower case: '" + engine::Clipped(bundleName) + "'",
                                "bundleName");
  if (index_.count(bundleName))
    throw engine::ArgumentError("a bundle named '" + engine::Clipped(bundleName) + "' is present already",
                                "bundleName");
  // Dependencies are not checked here, so bundles can be added in any order; a missing one shows
  // up when the manifest is written.
  index_[bundleName] = entries_.size();
  entries_.emplace_back(bundleName, Info(std::move(dependencies), hash, fileSize, byPlatform));
}

engine::Result<engine::Bytes> CustomAssetBundleManifest::ToUncompressedBytes() const {
  engine::Bytes out;
  // Fields are written column by column, all names, then all counts and so on. The order must
  // match LoadFromGZip, since the format carries no field marks.
  PutInt32(out, static_cast<std::int32_t>(entries_.size()));
  for (auto& [name, info] : entries_) PutString(out, name);
  for (auto& [name, info] : entries_) PutInt32(out, static_cast<std::int32_t>(info.dependencies_.size()));
  for (auto& [name, info] : entries_)
    for (auto& dependency : info.dependencies_) {
      // Exact spelling, as the reader resolves it; a missing one would be written as -1, which
      // no reader accepts, so it is refused here.
      auto it = index_.find(dependency);
      if (it == index_.end())
        return engine::Error{"bundle '" + name + "' depends on '" + engine::Clipped(dependency) +
                             "', which is not in the manifest"};
      // The position in entries_ is also the position in the file, because the names were written
      // in that order.
      PutInt32(out, static_cast<std::int32_t>(it->second));
    }
  for (auto& [name, info] : entries_) PutString(out, info.hash_.ToString());
  for (auto& [name, info] : entries_) PutInt64(out, info.fileSize_);
  for (auto& [name, info] : entries_) out.push_back(info.byPlatform_ ? 1 : 0);
  return out;
}

engine::Result<engine::Bytes> CustomAssetBundleManifest::ToBytes() const {
  auto content = ToUncompressedBytes();
  if (!content) return content.GetError();
  return engine::GzipCompress(*content);
}

engine::Result<void> CustomAssetBundleManifest::Save(const std::filesystem::path& filePath) const {
  auto bytes = ToBytes();
  // Stops before the file is touched, so a manifest that cannot be written leaves the existing
  // file in place.
  if (!bytes) return bytes.GetError();
  return engine::WriteFileAtomically(filePath, *bytes);
}

// Gives null for an unknown name. The pointer leads into entries_, so it must not be kept across a
// Load or Add.
const CustomAssetBundleManifest::Info* CustomAssetBundleManifest::Lookup(const std::string& name) const {
  auto it = index_.find(Lower(name));
  return it == index_.end() ? nullptr : &entries_[it->second].second;
}

const CustomAssetBundleManifest::Info* CustomAssetBundleManifest::GetInfo(const std::string& bundleName) const {
  return Lookup(bundleName);
}

// An unknown bundle and one without dependencies both give an empty list.
std::vector<std::string> CustomAssetBundleManifest::GetDirectDependencies(const std::string& bundleName) const {
  const Info* info = Lookup(bundleName);
  return info ? info->dependencies_ : std::vector<std::string>();
}

std::vector<std::string> CustomAssetBundleManifest::GetAllDependencies(const std::string& bundleName) const {
  std::vector<std::string> set;
  // The false keeps the bundle itself out of the result. If A needs B and C, and B needs D, the
  // answer for A is D, B, C: each after what it needs.
  GetDependenciesRecursive(bundleName, set, false);
  return set;
}

void CustomAssetBundleManifest::GetDependenciesRecursive(const std::string& bundleName,
                                                         std::vector<std::string>& hashSet, bool storeToHashSet) const {
  Walk walk;
  walk.set = &hashSet;
  // Names the caller already has count as done: they are neither added again nor walked into.
  walk.members.insert(hashSet.begin(), hashSet.end());
  walk.start = bundleName;
  Visit(bundleName, walk, storeToHashSet);
}

void CustomAssetBundleManifest::Visit(const std::string& bundleName, Walk& walk, bool store) const {
  const Info* info = Lookup(bundleName);
  if (!info) return;
  // A bundle enters the set only after its dependencies, so a cycle would never end: it is cut
  // where it closes.
  walk.visiting.insert(Lower(bundleName));
  for (const auto& dependency : info->dependencies_) {
    if (walk.members.count(dependency)) continue;
    if (walk.visiting.count(Lower(dependency))) {
      // One line per walk, however many cycles it meets.
      if (!walk.cycleReported) {
        walk.cycleReported = true;
        engine::Log::Error("Bundle manifest: the dependencies of '" + engine::Clipped(walk.start) +
                           "' run in a cycle through '" + engine::Clipped(dependency) + "'; the cycle is cut there");
      }
      // Only this edge is skipped. With A needing B and B needing A, the walk from A skips the way
      // back and still returns B.
      continue;
    }
    Visit(dependency, walk, true);
  }
  // Taken off the path again, so a dependency shared by two branches is not mistaken for a cycle.
  walk.visiting.erase(Lower(bundleName));
  // Stored after the loop, which puts dependencies first. The insert result guards against a
  // second entry of the same name.
  if (store && walk.members.insert(bundleName).second) walk.set->push_back(bundleName);
}

// An unknown bundle gives a default-made hash and no error; use GetInfo to tell whether the bundle
// exists.
engine::Hash128 CustomAssetBundleManifest::GetAssetBundleHash(const std::string& bundleName) const {
  const Info* info = Lookup(bundleName);
  return info ? info->hash_ : engine::Hash128();
}

engine::Hash128 CustomAssetBundleManifest::GetAssetBundleFileNameHash(const std::string& bundleName) const {
  const Info* info = Lookup(bundleName);
  return info ? info->fileNameHash_ : engine::Hash128();
}

// 0 can mean an unknown bundle as well as a recorded size of 0.
std::int64_t CustomAssetBundleManifest::GetAssetBundleFileSize(const std::string& bundleName) const {
  const Info* info = Lookup(bundleName);
  return info ? info->fileSize_ : 0;
}

bool CustomAssetBundleManifest::GetAssetBundleByPlayformFlag(const std::string& bundleName) const {
  const Info* info = Lookup(bundleName);
  return info && info->byPlatform_;
}

std::vector<std::string> CustomAssetBundleManifest::GetAllAssetBundles() const {
  std::vector<std::string> out;
  for (auto& [name, info] : entries_) out.push_back(name);
  return out;
}

engine::Hash128 CustomAssetBundleManifest::GetAssetBunldeFileNameHash(const std::string& assetBundleName) {
  // The name is hashed inside its wrapper and in the spelling given: ui/menu is hashed as
  // _{ui/menu}_, and UI/Menu gives a different text. Changing the wrapper changes the text behind
  // every file name hash.
  return engine::Hash128::OfText("_{" + assetBundleName + "}_");
}

}  // namespace KQ::AssetBundle
