// Opening bundles: every limit and name is checked on the central directory first, then the
// header is read; assets are inflated only when asked for.
#include "engine/bundle/asset_bundle.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/bundle/detail/zip_archive.h"
#include "engine/core/content_paths.h"
#include "engine/core/engine_reset.h"
#include "engine/core/log.h"
#include "engine/core/file_io.h"
#include "engine/core/scene_manager.h"
#include "engine/core/template.h"

namespace engine {
namespace {

// Checks a zip archive held in memory, keeps it open as a bundle and turns its entries into typed
// assets on request. Parse makes the checks and sorts entries into assets and scenes;
// LoadFromMemory then compares the result with the bundles already open, hands each scene to
// SceneManager and adds the bundle to the process-wide list in S(), which owns it. LoadErased
// later finds an entry by name, inflates it, runs the reader registered for the type and remembers
// the result. Unload and Reset take the bundle off that list and withdraw its scenes.
constexpr std::uint64_t kMaxHeaderBytes = 64 << 10;
constexpr std::uint64_t kRatioCheckFrom = 1 << 20;

// Changes ASCII letters only, whatever the locale, so the bytes of a UTF-8 name beyond ASCII stay
// as they are. The length never changes, and MakeAssetEntry relies on that when it cuts extensions
// off by size.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// substr clamps its count, so an s shorter than prefix compares unequal instead of reading past
// the end.
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

struct ReaderEntry {
  std::string ext;
  AssetBundle::Reader reader;
};

struct State {
  std::vector<std::shared_ptr<AssetBundle>> open;
  std::map<std::type_index, std::vector<ReaderEntry>> readers;
  bool defaultsRegistered = false;
};

// The state is allocated once and never deleted, so it stays usable while other static objects are
// destroyed at exit. Building it on first use also makes it ready for callers that run during
// static initialisation.
State& S() {
  static auto* s = new State();
  return *s;
}

// The comma expression exists to run Register while this file's globals are initialised; the
// constant itself just holds true.
[[maybe_unused]] const bool kResetRegistered =
    (EngineReset::Register("engine.bundles", [] { AssetBundle::Reset(); }), true);

// The final false turns exceptions off: bad input gives a discarded value, which becomes an Error
// here. The ordered type keeps object keys in the order of the text.
Result<nlohmann::ordered_json> ParseJson(ByteView bytes, const std::string& source) {
  auto j = nlohmann::ordered_json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (j.is_discarded()) return Error{source + ": not valid JSON"};
  return j;
}

// Runs at the start of every LoadFromMemory, and the flag makes later calls return at once.
// Without it, each load would put the built-in readers back over replacements registered since.
void RegisterDefaultReaders() {
  auto& s = S();
  if (s.defaultsRegistered) return;
  s.defaultsRegistered = true;
  AssetBundle::RegisterReader<Template>(
      ".json",
      [](ByteView bytes, const std::string& source,
         const std::shared_ptr<TemplateInstances>& instances) -> Result<std::shared_ptr<Template>> {
        // Templates keep the plain object model, as those read from the content folder do.
        auto j = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
        if (j.is_discarded()) return Error{source + ": not valid JSON"};
        if (!j.is_object()) return Error{source + ": a template must be one JSON object"};
        // The cast drops const because the erased reader stores its result as shared_ptr<void>, to
        // which a pointer to const does not convert.
        return std::const_pointer_cast<Template>(Template::FromJson(std::move(j), source, instances));
      });
  AssetBundle::RegisterReader<nlohmann::ordered_json>(
      ".json",
      [](ByteView bytes, const std::string& source,
         const std::shared_ptr<TemplateInstances>&) -> Result<std::shared_ptr<nlohmann::ordered_json>> {
        auto j = ParseJson(bytes, source);
        if (!j) return j.GetError();
        return std::make_shared<nlohmann::ordered_json>(std::move(*j));
      });
  AssetBundle::RegisterReader<std::string>(
      "",
      [](ByteView bytes, const std::string&,
         const std::shared_ptr<TemplateInstances>&) -> Result<std::shared_ptr<std::string>> {
        return std::make_shared<std::string>(bytes.begin(), bytes.end());
      });
  AssetBundle::RegisterReader<Bytes>("",
                                     [](ByteView bytes, const std::string&,
                                        const std::shared_ptr<TemplateInstances>&) -> Result<std::shared_ptr<Bytes>> {
                                       return std::make_shared<Bytes>(bytes.begin(), bytes.end());
                                     });
}

// One asset with its lower-case name forms worked out in advance, so Contains and LoadErased only
// compare strings. index is the entry's position in the archive's full list, header and scenes
// included, not its position in assets.
struct AssetEntry {
  std::size_t index = 0;
  std::string path;  // under assets/, as stored
  std::string ext;   // ".json", "" when none
  std::string lowerPath, lowerStem, lowerFile, lowerFileStem;
};

AssetEntry MakeAssetEntry(std::size_t index, std::string path) {
  AssetEntry e;
  e.index = index;
  e.path = std::move(path);
  const auto slash = e.path.rfind('/');
  const std::string file = slash == std::string::npos ? e.path : e.path.substr(slash + 1);
  const auto dot = file.rfind('.');
  // The last dot of the file name starts the extension, and a leading dot does not count.
  // "UI/Icon.tar.gz" gives ext ".gz", lowerStem "ui/icon.tar" and lowerFileStem "icon.tar";
  // "UI/.cfg" gives an empty ext and keeps ".cfg" as its stem.
  e.ext = dot == std::string::npos || dot == 0 ? "" : file.substr(dot);
  e.lowerPath = Lower(e.path);
  e.lowerStem = e.lowerPath.substr(0, e.lowerPath.size() - e.ext.size());
  e.lowerFile = Lower(file);
  e.lowerFileStem = e.lowerFile.substr(0, e.lowerFile.size() - e.ext.size());
  return e;
}

struct Parsed {
  std::unique_ptr<detail::ZipReader> zip;
  std::string name;
  int formatVersion = 0;
  std::vector<AssetEntry> assets;
  std::vector<std::pair<std::string, std::size_t>> scenes;
};

// Works from the sizes and names in the directory and inflates only the header, unless inflateAll
// is set. The first broken rule ends it with an error. The returned zip still reads from bytes, so
// the caller must keep them in place for as long as Parsed is used.
Result<Parsed> Parse(ByteView bytes, const BundleLimits& limits, bool inflateAll) {
  if (bytes.size() > limits.maxBundleBytes)
    return Error{"larger than " + std::to_string(limits.maxBundleBytes) + " bytes"};
  auto zip = detail::ZipReader::Open(bytes);
  if (!zip) return zip.GetError();
  Parsed parsed;
  parsed.zip = std::move(zip.Value());
  const auto& entries = parsed.zip->Entries();
  if (entries.size() > limits.maxEntries) return Error{"more than " + std::to_string(limits.maxEntries) + " entries"};
  std::set<std::string> seen;
  std::uint64_t total = 0;
  std::optional<std::size_t> header;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const auto& e = entries[i];
    const std::string shown = "entry '" + Clipped(e.name) + "'";
    // Names are compared in lower case because lookups ignore case: "assets/A.json" and
    // "assets/a.json" would both answer to one name.
    if (!seen.insert(Lower(e.name)).second) return Error{shown + " appears twice"};
    if (e.size > limits.maxEntryBytes)
      return Error{shown + " is larger than " + std::to_string(limits.maxEntryBytes) + " bytes"};
    // The entry's own size was capped just above and the total is tested after each addition, so
    // the sum grows by at most maxEntryBytes before it is checked.
    total += e.size;
    if (total > limits.maxTotalBytes)
      return Error{"entries larger than " + std::to_string(limits.maxTotalBytes) + " bytes in all"};
    // The division drops the remainder, and max avoids dividing by zero. With a maxRatio of 200,
    // an entry of 2097152 bytes stored in 10000 gives 209 and is refused; stored in 10486 it gives
    // 199 and passes. Entries of 1 MiB or less skip the test, since small repetitive files can
    // compress very well.
    if (e.size > kRatioCheckFrom && e.size / std::max<std::uint64_t>(e.compressedSize, 1) > limits.maxRatio)
      return Error{shown + " inflates more than " + std::to_string(limits.maxRatio) + " times: refused"};
    if (e.name == kBundleHeaderEntry) {
      header = i;
      continue;
    }
    std::string_view rest;
    bool scene = false;
    if (StartsWith(e.name, kBundleAssetFolder)) {
      rest = std::string_view(e.name).substr(kBundleAssetFolder.size());
    } else if (StartsWith(e.name, kBundleSceneFolder)) {
      rest = std::string_view(e.name).substr(kBundleSceneFolder.size());
      scene = true;
    } else {
      return Error{shown + " is neither an asset nor a scene"};
    }
    if (auto problem = ContentPaths::CheckName(rest); !problem) return Error{shown + ": " + problem.ErrorText()};
    if (rest.back() == '/') return Error{shown + " is a folder"};
    if (scene) {
      // Five is the length of ".json", and a name of just that would leave the scene nameless.
      // "Stage1.json" is registered as "Stage1". The extension must be in lower case.
      if (rest.size() <= 5 || rest.substr(rest.size() - 5) != ".json")
        return Error{shown + ": a scene is a .json file"};
      parsed.scenes.emplace_back(std::string(rest.substr(0, rest.size() - 5)), i);
    } else {
      parsed.assets.push_back(MakeAssetEntry(i, std::string(rest)));
    }
  }
  if (!header) return Error{"no header entry '" + std::string(kBundleHeaderEntry) + "'"};
  if (entries[*header].size > kMaxHeaderBytes) return Error{"the header entry is too large"};
  auto headerBytes = parsed.zip->Read(*header);
  if (!headerBytes) return headerBytes.GetError();
  auto j = nlohmann::json::parse(headerBytes->begin(), headerBytes->end(), nullptr, false);
  // The order matters: contains must come before the lookups by key, since operator[] on a
  // non-const object would add a missing key. A version written as 1.0 is refused because it is
  // not an integer.
  if (j.is_discarded() || !j.is_object() || !j.contains("name") || !j["name"].is_string() ||
      !j.contains("formatVersion") || !j["formatVersion"].is_number_integer())
    return Error{"the header is not {\"name\": text, \"formatVersion\": number}"};
  parsed.name = j["name"].get<std::string>();
  if (auto problem = ContentPaths::CheckName(parsed.name); !problem)
    return Error{"bundle name '" + Clipped(parsed.name) + "': " + problem.ErrorText()};
  // Compared at 64 bits before it is narrowed, so 4294967297 is refused rather than cut down to 1.
  const auto version = j["formatVersion"].get<std::int64_t>();
  if (version != kBundleFormatVersion)
    return Error{"format version " + std::to_string(version) + "; this engine reads version " +
                 std::to_string(kBundleFormatVersion)};
  parsed.formatVersion = static_cast<int>(version);
  // The inflated bytes are dropped; only whether each entry can be read matters here.
  if (inflateAll)
    for (std::size_t i = 0; i < entries.size(); ++i)
      if (auto r = parsed.zip->Read(i); !r) return r.GetError();
  return parsed;
}

}  // namespace

// bytes is declared before parsed, so it is destroyed after the zip reader that points into it.
// Keep that order. loaded is keyed by entry and type, so one entry read as text and as JSON gives
// two separate objects.
struct AssetBundle::Impl {
  Bytes bytes;
  std::string source;
  Parsed parsed;
  std::map<std::pair<std::size_t, std::type_index>, std::shared_ptr<void>> loaded;
  std::shared_ptr<TemplateInstances> instances = std::make_shared<TemplateInstances>();
};

AssetBundle::AssetBundle() : impl_(std::make_unique<Impl>()) {}
AssetBundle::~AssetBundle() = default;

void AssetBundle::RegisterReaderErased(std::type_index type, const std::string& ext, Reader reader) {
  auto& list = S().readers[type];
  for (auto& r : list)
    if (r.ext == ext) {
      // Replacing in place keeps the reader's position, and with it its precedence, since
      // LoadErased tries readers in list order.
      r.reader = std::move(reader);
      return;
    }
  list.push_back({ext, std::move(reader)});
}

// The open bundles are not consulted, so a name or scene clash only shows up in LoadFromMemory.
Result<std::string> AssetBundle::Validate(ByteView bytes, const BundleLimits& limits) {
  auto parsed = Parse(bytes, limits, true);
  if (!parsed) return parsed.GetError();
  return parsed->name;
}

// Every check that can fail comes before the first scene is registered, so a refused bundle leaves
// SceneManager and the open list untouched.
Result<AssetBundleHandle> AssetBundle::LoadFromMemory(Bytes bytes, std::string source, const BundleLimits& limits) {
  RegisterDefaultReaders();
  std::shared_ptr<AssetBundle> bundle(new AssetBundle());
  auto& impl = *bundle->impl_;
  impl.bytes = std::move(bytes);
  // The archive reads the bundle's own copy of the bytes, which lives as long as it does.
  auto parsed = Parse(impl.bytes, limits, false);
  if (!parsed) return Error{"Bundle " + Clipped(source) + ": " + parsed.ErrorText()};
  for (auto& other : S().open) {
    if (other->name_ == parsed->name)
      return Error{"Bundle " + Clipped(source) + ": a bundle named '" + parsed->name + "' is open already"};
    // Two open bundles with one scene name would each answer for it, and the first unload would
    // take the other's away.
    for (const auto& [scene, index] : parsed->scenes)
      for (const auto& [theirs, theirIndex] : other->impl_->parsed.scenes)
        if (scene == theirs)
          return Error{"Bundle " + Clipped(source) + ": scene '" + scene + "' is in the open bundle '" + other->name_ +
                       "' already"};
  }
  impl.parsed = std::move(parsed.Value());
  impl.source = std::move(source);
  bundle->name_ = impl.parsed.name;
  bundle->formatVersion_ = impl.parsed.formatVersion;
  // The scene callbacks hold a weak pointer, so a callback kept by someone else cannot keep an
  // unloaded bundle alive. Each call inflates the scene again; nothing is cached.
  std::weak_ptr<AssetBundle> weak = bundle;
  for (const auto& [scene, index] : impl.parsed.scenes) {
    const std::size_t entry = index;
    SceneManager::RegisterSceneSource(
        scene,
        [weak, entry]() -> Result<std::string> {
          auto open = weak.lock();
          if (!open) return Error{"its bundle was unloaded"};
          auto bytes = open->impl_->parsed.zip->Read(entry);
          if (!bytes) return bytes.GetError();
          return std::string(bytes->begin(), bytes->end());
        },
        "bundle '" + bundle->name_ + "': " + impl.parsed.zip->Entries()[index].name);
  }
  // This stores the owning pointer. The returned handle is weak, so without this line the bundle
  // would be destroyed on return.
  S().open.push_back(bundle);
  return AssetBundleHandle(bundle);
}

Result<AssetBundleHandle> AssetBundle::LoadFromFile(const std::filesystem::path& path, const BundleLimits& limits) {
  auto bytes = ReadRegularFile(path, limits.maxBundleBytes);
  if (!bytes) return Error{"Bundle " + bytes.ErrorText()};
  return LoadFromMemory(std::move(bytes.Value()), path.string(), limits);
}

std::vector<AssetBundleHandle> AssetBundle::GetAllLoadedAssetBundles() {
  std::vector<AssetBundleHandle> out;
  for (auto& b : S().open) out.emplace_back(b);
  return out;
}

void AssetBundle::UnloadAllAssetBundles(bool unloadAllObjects) {
  // Iterates over a copy, because Unload erases from the list itself.
  auto open = S().open;
  for (auto& b : open) b->Unload(unloadAllObjects);
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
  std::vector<std::string> out;
  for (auto& a : impl_->parsed.assets) out.push_back(a.path);
  return out;
}

std::vector<std::string> AssetBundle::GetAllScenePaths() const {
  std::vector<std::string> out;
  for (auto& [name, index] : impl_->parsed.scenes) out.push_back(name);
  return out;
}

// Looks at names only. LoadErased can still fail for a name accepted here when no reader of the
// wanted type fits the entry.
bool AssetBundle::Contains(const std::string& name) const {
  const std::string n = Lower(name);
  const bool bare = n.find('/') == std::string::npos;
  for (auto& a : impl_->parsed.assets)
    if (a.lowerPath == n || a.lowerStem == n || (bare && (a.lowerFile == n || a.lowerFileStem == n))) return true;
  return false;
}

Result<std::shared_ptr<void>> AssetBundle::LoadErased(const std::string& name, std::type_index type) {
  auto& impl = *impl_;
  const std::string n = Lower(name);
  const bool bare = n.find('/') == std::string::npos;
  const auto readers = S().readers.find(type);
  bool found = false;
  // Full paths win over file names, so "Stage/Stage1" never picks "Other/Stage1".
  for (int pass = 0; pass < 2; ++pass) {
    for (auto& a : impl.parsed.assets) {
      const bool match =
          pass == 0 ? (a.lowerPath == n || a.lowerStem == n) : bare && (a.lowerFile == n || a.lowerFileStem == n);
      if (!match) continue;
      // Remembers that the name exists even if no reader fits, which decides between the two
      // errors at the end.
      found = true;
      if (readers == S().readers.end()) continue;
      for (auto& r : readers->second) {
        // An entry that no reader fits does not end the search. Asking for "boss" as a Template
        // passes over "Boss.bin" and goes on to "Boss.json". Once a reader has been chosen,
        // though, its error is final.
        if (!r.ext.empty() && Lower(r.ext) != Lower(a.ext)) continue;
        auto key = std::make_pair(a.index, type);
        if (auto it = impl.loaded.find(key); it != impl.loaded.end()) return it->second;
        auto bytes = impl.parsed.zip->Read(a.index);
        if (!bytes) return Error{"Bundle '" + name_ + "': " + bytes.ErrorText()};
        const std::string source = "bundle '" + name_ + "': " + std::string(kBundleAssetFolder) + a.path;
        auto asset = r.reader(*bytes, source, impl.instances);
        if (!asset) return asset.GetError();
        // A reader that gives nothing has failed, whatever it says.
        if (!*asset) return Error{source + ": cannot be read"};
        // Only successes are stored, so a load that failed is tried afresh next time.
        impl.loaded[key] = *asset;
        return asset;
      }
    }
  }
  if (found) return Error{"Bundle '" + name_ + "': asset '" + Clipped(name) + "' is not of the type asked for"};
  return Error{"Bundle '" + name_ + "' holds no asset '" + Clipped(name) + "'"};
}

// A second call finds the bundle gone from the list and does nothing. Clearing loaded drops only
// the bundle's own references; assets that callers still hold stay alive.
void AssetBundle::Unload(bool unloadAllLoadedObjects) {
  auto& open = S().open;
  auto it = std::find_if(open.begin(), open.end(), [this](auto& b) { return b.get() == this; });
  if (it == open.end()) return;
  // Keep this alive until the end of the call: the list held the only owning pointer.
  std::shared_ptr<AssetBundle> self = *it;
  open.erase(it);
  for (auto& [scene, index] : impl_->parsed.scenes) SceneManager::UnregisterSceneSource(scene);
  if (unloadAllLoadedObjects) impl_->instances->DestroyAll();
  impl_->loaded.clear();
}

void AssetBundle::Reset() {
  // The list is emptied first, and the local vector keeps the bundles alive until their scenes
  // have been unregistered.
  auto open = std::move(S().open);
  S().open.clear();
  for (auto& b : open)
    for (auto& [scene, index] : b->impl_->parsed.scenes) SceneManager::UnregisterSceneSource(scene);
}

}  // namespace engine
