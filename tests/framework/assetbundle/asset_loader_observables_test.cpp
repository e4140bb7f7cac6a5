// The facade's multi-asset and scene observables over nginx and the fault server on 127.0.0.1:
// slots in the asked order, a missing name, a missing bundle, a subscriber that throws, a bundle
// given back during its transfer, and the counts back at zero after each.
#include <gtest/gtest.h>

#include "engine/bundle/download_cache.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "framework/assetbundle/asset_loader.h"
#include "tests/framework/assetbundle/asset_loader_fixture.h"
#include "tests/support/fault_server.h"

namespace {

using namespace assetbundle_test;
using Texts = std::vector<std::optional<std::string>>;

// What one multi-asset subscription saw.
struct ManyOutcome {
  std::optional<Texts> texts;
  std::exception_ptr error;
  int values = 0;
  bool completed = false;
  bool Ended() const { return completed || error; }
};

std::shared_ptr<ManyOutcome> LoadMany(const std::string& bundle, const std::vector<std::string>& names, bool autoUnload,
                                      KQ::AssetBundle::RetryHandlingDelegate retry = {}) {
  auto o = std::make_shared<ManyOutcome>();
  AssetLoader::LoadAsObservable<std::string>(bundle, names, autoUnload, std::move(retry))
      .Subscribe(
          [o](const std::vector<std::shared_ptr<std::string>>& all) {
            ++o->values;
            Texts t;
            for (const auto& a : all) t.push_back(a ? std::optional<std::string>(*a) : std::nullopt);
            o->texts = t;
          },
          [o](std::exception_ptr e) { o->error = e; }, [o] { o->completed = true; });
  return o;
}

const KQ::AssetBundle::RetryHandlingDelegate kIgnore = [](const AssetBundleException&, auto, auto, auto ignore) {
  ignore();
};

const Planned kSet{"set", {}, false, {{"a.txt", "A"}, {"b.txt", "B"}, {"c.txt", "C"}}};

TEST_F(AssetLoaderTest, ManyAssetsOfOneBundleComeInTheAskedOrder) {
  struct Case {
    const char* what;
    std::string bundle;
    std::vector<std::string> names;
    bool autoUnload;
    Texts texts;  // empty: the stream fails
    std::optional<ErrorType> error;
  };
  ServeOnNginx({kSet, {"gone", {}}});
  std::filesystem::remove(tree.path() / "ab/1.0/Linux/gone");
  ASSERT_TRUE(Initialize());
  for (const Case& c : {
           Case{"asked order, not the bundle's", "set", {"c.txt", "a.txt", "b.txt"}, true, {"C", "A", "B"}, {}},
           Case{"one name missing: its slot is empty",
                "set",
                {"a.txt", "nope.txt", "c.txt"},
                true,
                {"A", std::nullopt, "C"},
                {}},
           Case{"no name found", "set", {"nope.txt", "none.txt"}, true, {}, ErrorType::Null},
           Case{"held until given back", "set", {"b.txt"}, false, {"B"}, {}},
           Case{"the bundle is missing on the server", "gone", {"x.txt"}, true, {}, ErrorType::Null},
       }) {
    SCOPED_TRACE(c.what);
    auto o = LoadMany(c.bundle, c.names, c.autoUnload, kIgnore);
    ASSERT_TRUE(Wait([&] { return o->Ended(); }));
    h.Step(2);
    if (c.texts.empty()) {
      EXPECT_EQ(o->values, 0);
      EXPECT_FALSE(o->completed);
      EXPECT_EQ(ErrorOf(o->error), c.error);
    } else {
      EXPECT_EQ(o->values, 1);
      EXPECT_TRUE(o->completed);
      EXPECT_EQ(o->texts, c.texts);
    }
    if (!c.autoUnload) {
      // The request's own reference stays until the caller gives it back.
      ASSERT_EQ(AssetLoader::CachedAssetList()->size(), 1u);
      EXPECT_EQ(AssetLoader::CachedAssetList()->front()->ReferenceCount(), 1);
      AssetLoader::UnloadAsset(c.bundle, false, false);
    }
    ExpectAllReleased();
  }
}

// The resource back-end gathers one load per name: a late slot keeps its place, and one missing
// name fails the whole array.
TEST_F(AssetLoaderTest, ManyResourcesGatherInTheAskedOrder) {
  // Names without extension: the variant search moves through the path's segments.
  content.Write("resources/set/b.txt", "B");
  content.Write("resources/set.sd/a.txt", "A");  // found a frame later, through the variant search
  Configure("", 5.0f, 2);
  AssetLoader::SetVariants({"sd"});
  ASSERT_TRUE(Initialize());
  struct Case {
    const char* what;
    std::vector<std::string> names;
    Texts texts;  // empty: the stream fails
  };
  for (const Case& c :
       {Case{"the later arrival first", {"a", "b"}, {"A", "B"}}, Case{"one name missing", {"b", "nope"}, {}}}) {
    SCOPED_TRACE(c.what);
    auto o = LoadMany("set", c.names, false);
    ASSERT_TRUE(Wait([&] { return o->Ended(); }));
    if (c.texts.empty()) {
      EXPECT_EQ(o->values, 0);
      EXPECT_EQ(ErrorOf(o->error), ErrorType::Null);
    } else {
      EXPECT_TRUE(o->completed);
      EXPECT_EQ(o->texts, c.texts);
    }
    EXPECT_FALSE(AssetLoader::IsLoading());
  }
}

// A subscriber that throws on the array ends its own stream with its error; the loader goes on.
TEST_F(AssetLoaderTest, ASubscriberThatThrowsOnTheArrayGetsItsErrorAndTheQueueGoesOn) {
  ServeOnNginx({kSet, {"next", {}}});
  ASSERT_TRUE(Initialize());
  std::string seen;
  bool completed = false;
  AssetLoader::LoadAsObservable<std::string>("set", std::vector<std::string>{"a.txt"}, true)
      .Subscribe([](const auto&) { throw std::runtime_error("subscriber broke"); },
                 [&](std::exception_ptr e) {
                   try {
                     std::rethrow_exception(e);
                   } catch (const std::runtime_error& ex) {
                     seen = ex.what();
                   }
                 },
                 [&] { completed = true; });
  auto next = Load("next", true);
  ASSERT_TRUE(Wait([&] { return next->Done(); }));
  EXPECT_EQ(seen, "subscriber broke");
  EXPECT_FALSE(completed);
  EXPECT_EQ(next->text, "next");
  ExpectAllReleased();
}

TEST_F(AssetLoaderTest, ASceneBundleOpensItsSceneUntilUnloaded) {
  ServeOnNginx(
      {{"scenes/title", {}, false, {}, {{"title", R"({"objects": [{"name": "FromBundle"}]})"}}}, {"gone", {}}});
  std::filesystem::remove(tree.path() / "ab/1.0/Linux/gone");
  ASSERT_TRUE(Initialize());
  int values = 0;
  bool completed = false;
  AssetLoader::LoadSceneAsObservable("scenes/title", engine::LoadSceneMode::Additive)
      .Subscribe([&](const auto&) { ++values; }, [](std::exception_ptr) {}, [&] { completed = true; });
  ASSERT_TRUE(Wait([&] { return completed; }));
  EXPECT_EQ(values, 1);
  engine::Scene* scene = engine::SceneManager::GetSceneByName("title");
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->GetRootGameObjects().size(), 1u);
  // The bundle stays open with its scene.
  ASSERT_EQ(AssetLoader::CachedAssetList()->size(), 1u);
  EXPECT_EQ(engine::AssetBundle::GetAllLoadedAssetBundles().size(), 1u);
  bool unloaded = false;
  AssetLoader::UnloadScene("scenes/title", true, [&] { unloaded = true; });
  ASSERT_TRUE(Wait([&] { return unloaded; }));
  EXPECT_EQ(engine::SceneManager::GetSceneByName("title"), nullptr);
  ExpectAllReleased();

  // A scene bundle that does not arrive fails the stream and leaves nothing counted.
  AssetLoader::AddRetryHandlingEvent(std::make_shared<const KQ::AssetBundle::RetryHandlingDelegate>(kIgnore));
  std::exception_ptr failed;
  AssetLoader::LoadSceneAsObservable("gone", engine::LoadSceneMode::Additive)
      .Subscribe([](const auto&) {}, [&](std::exception_ptr e) { failed = e; }, [] {});
  ASSERT_TRUE(Wait([&] { return failed != nullptr; }));
  EXPECT_EQ(ErrorOf(failed), ErrorType::Null);
  EXPECT_EQ(engine::SceneManager::GetSceneByName("gone"), nullptr);
  ExpectAllReleased();
}

// Given back while its bytes are on the way: unloaded on arrival, and no stream hears anything.
TEST_F(AssetLoaderTest, AManyOrSceneLoadReleasedDuringItsTransferEndsSilently) {
  enum class Kind { Many, Scene };
  testing_support::FaultServer fault;
  const Planned slow{"slow", {}, false, {{"a.txt", "A"}}, {{"slow", R"({"objects": [{"name": "Late"}]})"}}};
  const engine::Bytes manifest = Publish({}, {slow});
  const engine::Bytes body = BundleBytes(slow);
  fault.Route("GET", "/ab/1.0/Linux/CustomLinuxManifest", [&](const auto&) {
    return testing_support::TestReply{200, std::string(manifest.begin(), manifest.end()), "application/octet-stream"};
  });
  fault.Route("GET", "/ab/1.0/Linux/slow", [&](const auto&) {
    return testing_support::TestReply{200, std::string(body.begin(), body.end()), "application/octet-stream",
                                      std::chrono::milliseconds(300)};
  });
  Configure(fault.Url("/"));
  ASSERT_TRUE(Initialize());
  for (Kind kind : {Kind::Many, Kind::Scene}) {
    SCOPED_TRACE(kind == Kind::Many ? "many" : "scene");
    ASSERT_TRUE(engine::DownloadCache::Default().Clear());  // each case transfers
    int heard = 0;
    auto count = [&heard](const auto&...) { ++heard; };
    if (kind == Kind::Many)
      AssetLoader::LoadAsObservable<std::string>("slow", std::vector<std::string>{"a.txt"}, false)
          .Subscribe(
              count, [&](std::exception_ptr) { ++heard; }, [&] { ++heard; });
    else
      AssetLoader::LoadSceneAsObservable("slow", engine::LoadSceneMode::Additive)
          .Subscribe(
              count, [&](std::exception_ptr) { ++heard; }, [&] { ++heard; });
    ASSERT_TRUE(Wait([&] {
      const auto* list = AssetLoader::CachedAssetList();
      return list && list->size() == 1 && list->front()->IsStartLoading();
    }));
    AssetLoader::UnloadAsset("slow", false, false);
    // The transfer has ended once its bytes are in the download cache (stored before they open).
    ASSERT_TRUE(Wait([&] {
      return engine::DownloadCache::Default().IsCached(fault.Url("/ab/1.0/Linux/slow"),
                                                       engine::Hash128::OfBytes(body)) &&
             !AssetLoader::IsLoading();
    }));
    h.Step(60);
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(engine::SceneManager::GetSceneByName("slow"), nullptr);
    ExpectAllReleased();
  }
}

}  // namespace
