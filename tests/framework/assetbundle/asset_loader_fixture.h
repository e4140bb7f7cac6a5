// The loader's test fixture: a configuration over a temporary content folder, bundles and their
// manifest published under <root>/ab/1.0/Linux (nginx's tree, or the fault server's bodies), and
// frames stepped until a transfer on the loopback has finished.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/bundle/asset_bundle.h"
#include "engine/bundle/bundle_writer.h"
#include "framework/assetbundle/asset_loader.h"
#include "framework/assetbundle/custom_asset_bundle_manifest.h"
#include "tests/support/content_fixture.h"
#include "tests/support/engine_harness.h"
#include "tests/support/nginx_server.h"
#include "tests/support/temp_dir.h"

namespace assetbundle_test {

using engine::Hash128;
using KQ::AssetBundle::AssetBundleException;
using KQ::AssetBundle::AssetLoader;
using KQ::AssetBundle::CustomAssetBundleManifest;
using KQ::AssetBundle::ErrorType;

/// One bundle of a published set. Without assets it holds x.txt = its name.
struct Planned {
  std::string name;
  std::vector<std::string> dependencies;
  bool zeroHash = false;
  /// Asset path (extension included) and its text.
  std::vector<std::pair<std::string, std::string>> assets = {};
  /// Scene name and its file's text.
  std::vector<std::pair<std::string, std::string>> scenes = {};
};

inline engine::Bytes TextBytes(const std::string& s) { return engine::Bytes(s.begin(), s.end()); }

inline engine::Bytes BundleBytes(const Planned& p) {
  engine::BundleWriter w(p.name);
  if (p.assets.empty() && p.scenes.empty()) w.AddAsset("x.txt", TextBytes(p.name));
  for (const auto& [path, text] : p.assets) w.AddAsset(path, TextBytes(text));
  for (const auto& [scene, text] : p.scenes) w.AddScene(scene, TextBytes(text));
  return w.Finish().Value();
}
inline engine::Bytes BundleBytes(const std::string& name) { return BundleBytes(Planned{name, {}}); }

inline void WriteFile(const std::filesystem::path& p, const engine::Bytes& bytes) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

/// What one load saw.
struct Outcome {
  std::optional<std::string> text;
  std::optional<ErrorType> error;
  int calls = 0;
  bool Done() const { return calls > 0; }
};

/// The error kind an observable failed with (nullopt for anything but an AssetBundleException).
inline std::optional<ErrorType> ErrorOf(std::exception_ptr e) {
  try {
    std::rethrow_exception(e);
  } catch (const AssetBundleException& ex) {
    return ex.GetErrorType();
  } catch (...) {
    return std::nullopt;
  }
}

class AssetLoaderTest : public ::testing::Test {
 protected:
  AssetLoaderTest() : h({content.root()}) {}

  void Configure(const std::string& server, float timeOut = 600.0f, int loadType = 0) const {
    content.Write("resources/KQ.AssetBundle.Config.json",
                  R"({"loadType": )" + std::to_string(loadType) +
                      R"(, "assetBundleFolderName": "ab", "defaultServerAddress": ")" + server +
                      R"(", "defaultAssetVersion": "1.0", "timeOutSeconds": )" + std::to_string(timeOut) + "}");
  }
  /// Bundles and their manifest under root/ab/1.0/Linux (nothing written for an empty root); the
  /// manifest's bytes.
  static engine::Bytes Publish(const std::filesystem::path& root, const std::vector<Planned>& plan) {
    CustomAssetBundleManifest manifest;
    for (const auto& p : plan) {
      engine::Bytes b = BundleBytes(p);
      if (!root.empty()) WriteFile(root / "ab/1.0/Linux" / p.name, b);
      manifest.Add(p.name, p.dependencies, p.zeroHash ? Hash128{} : Hash128::OfBytes(b),
                   static_cast<std::int64_t>(b.size()), false);
    }
    engine::Bytes bytes = manifest.ToBytes().Value();
    if (!root.empty()) WriteFile(root / "ab/1.0/Linux/CustomLinuxManifest", bytes);
    return bytes;
  }
  void ServeOnNginx(const std::vector<Planned>& plan, float timeOut = 600.0f) {
    Publish(tree.path(), plan);
    nginx = std::make_unique<testing_support::NginxServer>(tree.path());
    Configure(nginx->Url("/"), timeOut);
  }
  /// Steps frames until done, a millisecond of wall time apart, so that transfers on the loopback
  /// have time to finish; bounded at about twenty seconds.
  bool Wait(const std::function<bool()>& done, int maxFrames = 20000) {
    return h.StepUntil(
        [&] {
          if (done()) return true;
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
          return false;
        },
        maxFrames);
  }
  bool Initialize() {
    bool ok = false, failed = false;
    AssetLoader::Initialize([&] { ok = true; }, [&](const AssetBundleException&) { failed = true; });
    Wait([&] { return ok || failed; });
    return ok;
  }
  std::shared_ptr<Outcome> Load(const std::string& bundle, bool autoUnload = false,
                                KQ::AssetBundle::RetryHandlingDelegate retry = {}) {
    auto o = std::make_shared<Outcome>();
    AssetLoader::LoadAsObservable<std::string>(bundle, "x.txt", autoUnload, std::move(retry))
        .Subscribe([o](const std::shared_ptr<std::string>& t) { o->text = *t, ++o->calls; },
                   [o](std::exception_ptr e) {
                     ++o->calls;
                     o->error = ErrorOf(e);
                   },
                   [] {});
    return o;
  }
  /// Bundle GETs in the order nginx took them.
  std::vector<std::string> BundleGets() const {
    std::vector<std::string> got;
    for (const auto& line : nginx->AccessLog()) {
      const std::string prefix = "GET /ab/1.0/Linux/";
      if (line.rfind(prefix, 0) != 0) continue;
      std::string name = line.substr(prefix.size(), line.find(' ', prefix.size()) - prefix.size());
      if (name != "CustomLinuxManifest") got.push_back(name);
    }
    return got;
  }
  static void ExpectAllReleased() {
    if (const auto* list = AssetLoader::CachedAssetList()) {
      EXPECT_TRUE(list->empty()) << list->size() << " entries left";
    }
    EXPECT_TRUE(engine::AssetBundle::GetAllLoadedAssetBundles().empty());
  }

  testing_support::ContentFixture content;
  testing_support::EngineHarness h;
  testing_support::TempDir tree;
  std::unique_ptr<testing_support::NginxServer> nginx;
};

}  // namespace assetbundle_test
