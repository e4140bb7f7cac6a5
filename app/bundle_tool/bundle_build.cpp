// Building bundles from a plan; everything sorted, so file order on disk never shows.
#include "app/bundle_tool/bundle_build.h"

#include <fnmatch.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/bundle/asset_bundle.h"
#include "engine/bundle/bundle_writer.h"
#include "engine/core/content_paths.h"
#include "engine/core/log.h"
#include "engine/core/file_io.h"
#include "engine/data/gzip.h"
#include "framework/assetbundle/asset_bundle_config.h"
#include "framework/assetbundle/custom_asset_bundle_manifest.h"

namespace VornTools {
namespace {

namespace fs = std::filesystem;
using engine::Error;
using engine::Result;

// 1 MiB here and 64 MiB below: the caps handed to ReadRegularFile for the plan and for each single
// content file.
constexpr std::uint64_t kMaxPlanBytes = 1 << 20;
constexpr std::uint64_t kMaxAssetBytes = 64ull << 20;

// Only the ASCII letters A to Z count as upper case, so digits, '/', '_' and bytes of non-ASCII
// letters pass, and so does an empty text.
bool IsLower(const std::string& s) {
  return std::none_of(s.begin(), s.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// The content files one plan item names, sorted.
Result<std::vector<std::string>> Expand(const fs::path& content, const std::string& item) {
  // A folder may be written with its final "/"; the name check sees it without.
  const std::string name = !item.empty() && item.back() == '/' ? item.substr(0, item.size() - 1) : item;
  // The name is checked before the disk is touched, and the error quotes the item as the plan
  // wrote it, slash included.
  if (auto problem = engine::ContentPaths::CheckName(name); !problem) return Error{"'" + item + "': " + problem.ErrorText()};
  std::vector<std::string> out;
  std::error_code ec;
  // A folder is known by its final "/" or by what is on disk, so "resources/ui" and
  // "resources/ui/" expand alike. With ec given, a missing path answers false instead of throwing.
  if (item.back() == '/' || fs::is_directory(content / item, ec)) {
    const fs::path root = content / item;
    // Walks every level below the folder. A folder that cannot be opened or advanced sets ec,
    // which ends the loop and is reported after it rather than thrown.
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
      if (it->is_regular_file(ec)) out.push_back(it->path().lexically_relative(content).generic_string());
    if (ec) return Error{"'" + item + "': " + ec.message()};
  } else if (item.find_first_of("*?[") != std::string::npos) {
    const auto slash = item.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : item.substr(0, slash);
    const std::string pattern = item.substr(slash == std::string::npos ? 0 : slash + 1);
    // Just one folder is listed below, so a wildcard in the folder part could not be expanded and
    // is refused.
    if (folder.find_first_of("*?[") != std::string::npos)
      return Error{"'" + item + "': a pattern only in the last part"};
    // Unlike the folder case this does not go into subfolders. With flags 0, fnmatch lets '*'
    // match a leading dot too. A missing folder yields no matches and ends in the "names no
    // content file" error.
    for (auto it = fs::directory_iterator(content / folder, ec); !ec && it != fs::directory_iterator();
         it.increment(ec))
      if (it->is_regular_file(ec) && fnmatch(pattern.c_str(), it->path().filename().c_str(), 0) == 0)
        out.push_back(it->path().lexically_relative(content).generic_string());
  } else if (fs::is_regular_file(content / item, ec)) {
    // The item is already relative to the content folder, the same form the two walks produce, so
    // BuildBundles can treat all results alike.
    out.push_back(item);
  }
  // An item that matches nothing is an error, so a misspelt path stops the build instead of
  // quietly leaving files out.
  if (out.empty()) return Error{"'" + item + "' names no content file"};
  // Directory iterators give no fixed order. Sorting here fixes the order in which BuildBundles
  // hands entries to the writer.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

// Checks the plan's shape and names and stops at the first problem. Whether the asset paths exist
// is left to Expand, during the build.
Result<std::vector<PlannedBundle>> ReadBuildPlan(const fs::path& file) {
  auto bytes = engine::ReadRegularFile(file, kMaxPlanBytes);
  if (!bytes) return bytes.GetError();
  // The last argument turns exceptions off: broken JSON comes back as a discarded value, which the
  // next check catches.
  auto j = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
  const std::string where = file.string() + ": ";
  if (j.is_discarded() || !j.is_object() || !j.contains("bundles") || !j["bundles"].is_array())
    return Error{where + "a build plan is {\"bundles\": [...]}"};
  std::vector<PlannedBundle> plan;
  std::set<std::string> names;
  for (auto& b : j["bundles"]) {
    PlannedBundle p;
    if (!b.is_object() || !b.contains("name") || !b["name"].is_string() || !b.contains("assets") ||
        !b["assets"].is_array())
      return Error{where + "every bundle has a \"name\" and an \"assets\" list"};
    p.name = b["name"].get<std::string>();
    if (auto problem = engine::ContentPaths::CheckName(p.name); !problem) return Error{where + "'" + p.name + "': " + problem.ErrorText()};
    if (!IsLower(p.name)) return Error{where + "bundle name '" + p.name + "' is not in lower case"};
    // The set refuses a second insert of the same name, and it is used again below to resolve
    // dependencies, so each name has to go in here.
    if (!names.insert(p.name).second) return Error{where + "bundle '" + p.name + "' is planned twice"};
    for (auto& a : b["assets"]) {
      if (!a.is_string()) return Error{where + p.name + ": assets are texts"};
      p.assets.push_back(a.get<std::string>());
    }
    // Optional: without the key the list stays empty. A value of the wrong type is an error, not
    // treated as absent.
    if (b.contains("dependencies")) {
      if (!b["dependencies"].is_array()) return Error{where + p.name + ": dependencies is a list"};
      for (auto& d : b["dependencies"]) {
        if (!d.is_string()) return Error{where + p.name + ": dependencies are texts"};
        p.dependencies.push_back(d.get<std::string>());
      }
    }
    if (b.contains("byPlatform")) {
      if (!b["byPlatform"].is_boolean()) return Error{where + p.name + ": byPlatform is true or false"};
      p.byPlatform = b["byPlatform"].get<bool>();
    }
    // Any other key is refused, so a slip such as "dependancies" fails loudly instead of building
    // a bundle without its dependencies.
    for (auto& [k, v] : b.items())
      if (k != "name" && k != "assets" && k != "dependencies" && k != "byPlatform")
        return Error{where + p.name + ": unknown key '" + k + "'"};
    plan.push_back(std::move(p));
  }
  // Needs its own pass once all names are known, because a bundle may depend on one that stands
  // later in the plan.
  for (auto& p : plan)
    for (auto& d : p.dependencies)
      if (!names.count(d)) return Error{where + p.name + " depends on '" + d + "', which the plan does not build"};
  return plan;
}

// Checks the options, points the content root at contentDir, loads the configuration and the plan,
// then writes one bundle after another and the manifest last. The first error returns at once:
// bundles already written stay on disk, but no new manifest is saved for them.
Result<BuildResult> BuildBundles(const BuildOptions& options) {
  using KQ::AssetBundle::AssetBundleConfig;
  if (options.version.empty() || !engine::ContentPaths::CheckName(options.version))
    return Error{"--version must be a plain folder name"};
  // The platform is a folder and also part of the manifest's file name, so a '/' is refused: "a/b"
  // would turn "Custom" + platform + "Manifest" into a path through another folder.
  if (options.platform.empty() || options.platform.find('/') != std::string::npos ||
      !engine::ContentPaths::CheckName(options.platform))
    return Error{"--platform must be a plain folder name"};
  // Has to come before the configuration is fetched, because that asset is looked up in this
  // content. ContentPaths keeps the root as shared state, not per build.
  engine::ContentPaths::SetRoot(options.contentDir);
  auto config = AssetBundleConfig::Instance();
  if (!config)
    return Error{"the content has no configuration asset '" + std::string(AssetBundleConfig::ConfigName) + "'"};
  if (config->assetBundleFolderName.empty() || !engine::ContentPaths::CheckName(config->assetBundleFolderName))
    return Error{"the configuration's assetBundleFolderName is no plain folder name"};
  const fs::path planFile = options.plan.empty() ? options.contentDir / "bundles.json" : options.plan;
  auto plan = ReadBuildPlan(planFile);
  if (!plan) return plan.GetError();

  BuildResult result;
  result.platformDir = options.outDir / config->assetBundleFolderName / options.version / options.platform;
  std::error_code ec;
  // Folders that already exist are no error, so building again into the same place works.
  fs::create_directories(result.platformDir, ec);
  if (ec) return Error{"cannot make " + result.platformDir.string() + ": " + ec.message()};

  KQ::AssetBundle::CustomAssetBundleManifest manifest;
  // Lives outside the bundle loop so that a file claimed by one bundle is still known when later
  // ones are expanded.
  std::map<std::string, std::string> owner;  // content file -> bundle
  for (const auto& planned : *plan) {
    engine::BundleWriter writer(planned.name);
    std::size_t entries = 0;
    for (const auto& item : planned.assets) {
      auto files = Expand(options.contentDir, item);
      if (!files) return Error{planned.name + ": " + files.ErrorText()};
      for (const auto& file : *files) {
        if (auto [it, fresh] = owner.emplace(file, planned.name); !fresh)
          return Error{"'" + file + "' is planned in both '" + it->second + "' and '" + planned.name + "'"};
        auto bytes = engine::ReadRegularFile(options.contentDir / file, kMaxAssetBytes);
        if (!bytes) return bytes.GetError();
        // "resources/ui/a.png" gives top "resources" and rest "ui/a.png". A file directly in the
        // content folder has no slash, so top is its whole name and rest is empty.
        const auto slash = file.find('/');
        const std::string top = file.substr(0, slash);
        const std::string rest = slash == std::string::npos ? "" : file.substr(slash + 1);
        // The 5 is the length of ".json": "scenes/town/day.json" becomes the scene "town/day". The
        // size test keeps "scenes/.json" from becoming a scene without a name. Assets keep their
        // extension but lose the top folder, so addressables/a.png and resources/a.png are both
        // added as "a.png".
        if (top == "scenes" && rest.size() > 5 && rest.ends_with(".json"))
          writer.AddScene(rest.substr(0, rest.size() - 5), std::move(bytes.Value()));
        else if (top == "addressables" || top == "resources")
          writer.AddAsset(rest, std::move(bytes.Value()));
        else
          return Error{"'" + file + "' is not under addressables/, resources/ or scenes/"};
        ++entries;
      }
    }
    auto bundle = writer.Finish();
    if (!bundle) return Error{planned.name + ": " + bundle.ErrorText()};
    BuiltBundle built;
    built.name = planned.name;
    built.file = result.platformDir / (planned.name + config->filenameExtension);
    // Hash and size are taken from the very bytes written below, so the manifest describes the
    // file as it lies on disk.
    built.hash = engine::Hash128::OfBytes(*bundle);
    built.size = static_cast<std::int64_t>(bundle->size());
    built.entries = entries;
    // A bundle name may contain '/': "ui/common" needs the folder "ui" under the platform folder
    // first.
    fs::create_directories(built.file.parent_path(), ec);
    if (ec) return Error{"cannot make " + built.file.parent_path().string() + ": " + ec.message()};
    if (auto w = engine::WriteFileAtomically(built.file, *bundle); !w) return w.GetError();
    // Reads built.hash and built.size, so it has to stay ahead of the move on the next line.
    manifest.Add(planned.name, planned.dependencies, built.hash, built.size, planned.byPlatform);
    result.bundles.push_back(std::move(built));
  }
  // With platform "Linux" and the extension ".dat" the file is called "CustomLinuxManifest.dat".
  // It sits beside the bundles.
  result.manifest = result.platformDir / ("Custom" + options.platform + "Manifest" + config->customManifestExtension);
  if (auto saved = manifest.Save(result.manifest); !saved) return saved.GetError();
  return result;
}

// Tells the two kinds apart by their bytes, not by the file extension. The ordered JSON keeps the
// keys in the order they are set here.
Result<std::string> InspectFile(const fs::path& file) {
  auto bytes = engine::ReadRegularFile(file, engine::BundleLimits{}.maxBundleBytes);
  if (!bytes) return bytes.GetError();
  nlohmann::ordered_json out;
  out["file"] = file.string();
  out["size"] = bytes->size();
  out["hash"] = engine::Hash128::OfBytes(*bytes).ToString();
  // 0x1f 0x8b are the first two bytes of a gzip stream, the form a manifest is loaded from. The
  // size test comes first so that an empty or one-byte file is not read past its end.
  if (bytes->size() >= 2 && (*bytes)[0] == 0x1f && (*bytes)[1] == 0x8b) {
    KQ::AssetBundle::CustomAssetBundleManifest manifest;
    if (auto r = manifest.Load(*bytes); !r) return r.GetError();
    out["kind"] = "manifest";
    out["bundles"] = nlohmann::ordered_json::array();
    for (const auto& [name, info] : manifest.InfoDic()) {
      nlohmann::ordered_json b;
      b["name"] = name;
      b["dependencies"] = info.Dependencies();
      b["allDependencies"] = manifest.GetAllDependencies(name);
      b["hash"] = info.Hash().ToString();
      b["fileNameHash"] = info.FileNameHash().ToString();
      b["fileSize"] = info.FileSize();
      b["byPlatform"] = info.ByPlatform();
      out["bundles"].push_back(std::move(b));
    }
    return out.dump(2);
  }
  // Whatever is not gzip has to pass as a bundle. Validating first lets the error say that the
  // file is neither kind.
  auto name = engine::AssetBundle::Validate(*bytes);
  if (!name) return Error{file.string() + " is neither a manifest nor a bundle: " + name.ErrorText()};
  // The bytes are moved away here, which is why size and hash were put into the JSON earlier.
  auto opened = engine::AssetBundle::LoadFromMemory(std::move(bytes.Value()), file.string());
  if (!opened) return opened.GetError();
  engine::AssetBundle* bundle = opened->Get();
  out["kind"] = "bundle";
  out["name"] = bundle->Name();
  out["formatVersion"] = bundle->FormatVersion();
  out["assets"] = bundle->GetAllAssetNames();
  out["scenes"] = bundle->GetAllScenePaths();
  // The JSON holds its own copies of the names and paths by now, and the bundle is not used after
  // this.
  bundle->Unload(false);
  return out.dump(2);
}

// Only builds the text; nothing is written or started here. A relative root is made absolute
// against the caller's working folder, so it does not depend on the prefix nginx runs with.
std::string NginxConfig(const fs::path& root, int port, const fs::path& prefix) {
  const std::string p = prefix.string();
  const std::string listen = "127.0.0.1:" + std::to_string(port);
  // With daemon and master process off, nginx stays one foreground process that its starter can
  // watch and end directly. The temp paths are all named because nginx would otherwise use its
  // built-in locations outside the prefix.
  return "daemon off;\n"
         "master_process off;\n"
         "worker_processes 1;\n"
         "pid " +
         p +
         "/nginx.pid;\n"
         "error_log " +
         p +
         "/error.log;\n"
         "events { worker_connections 64; }\n"
         "http {\n"
         "  access_log off;\n"
         "  client_body_temp_path " +
         p +
         "/client_body;\n"
         "  proxy_temp_path " +
         p +
         "/proxy;\n"
         "  fastcgi_temp_path " +
         p +
         "/fastcgi;\n"
         "  uwsgi_temp_path " +
         p +
         "/uwsgi;\n"
         "  scgi_temp_path " +
         p +
         "/scgi;\n"
         "  default_type application/octet-stream;\n"
         "  server {\n"
         "    listen " +
         listen +
         ";\n"
         "    root " +
         fs::absolute(root).string() +
         ";\n"
         "    disable_symlinks on;\n"
         "    autoindex off;\n"
         "  }\n"
         "}\n";
}

}  // namespace VornTools
