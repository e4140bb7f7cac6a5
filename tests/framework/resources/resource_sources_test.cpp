// The sources at the bottom of a loader chain, over bundles of the raw-file back-end, built-in
// resources, an open bundle, and bundle URLs served by nginx on 127.0.0.1: references given back
// by disposal, one reference for a multi-name load, names that would leave their folder.
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "engine/bundle/bundle_writer.h"
#include "engine/core/resources.h"
#include "engine/core/template.h"
#include "framework/assetbundle/asset_loader.h"
#include "framework/assetbundle/custom_asset_bundle_manifest.h"
#include "framework/resources/resource_loader.h"
#include "framework/resources/resource_loader_asset_bundle.h"
#include "framework/resources/resource_loader_from_asset_bundle.h"
#include "framework/resources/resources_dir_loader.h"
#include "tests/framework/resources/fake_loader.h"
#include "tests/support/content_fixture.h"
#include "tests/support/engine_harness.h"
#include "tests/support/nginx_server.h"
#include "tests/support/temp_dir.h"

namespace {

using KQ::AssetBundle::AssetLoader;
using KQ::AssetBundle::ResourceLoader;
using KQ::AssetBundle::ResourcePtr;
using testing_support::Got;
using testing_support::Watch;
using TextResource = ResourcePtr<std::string>;

// A bundle whose assets are texts equal to their names.
engine::Bytes BundleBytes(const std::string& name, const std::vector<std::string>& assets) {
  engine::BundleWriter w(name);
  // The asset "x" is stored as "x.txt" with the bytes "x". The tests ask for it by the name
  // without the extension.
  for (const auto& a : assets) w.AddAsset(a + ".txt", engine::Bytes(a.begin(), a.end()));
  return w.Finish().Value();
}

void WriteFile(const std::filesystem::path& p, const engine::Bytes& bytes) {
  // Bundle names such as "ui/title" contain a folder, which must exist before the stream can
  // create the file.
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class ResourceSourcesTest : public ::testing::Test {
 protected:
  ResourceSourcesTest() : h({content.root()}) {}

  // Publishes bundles to the raw-file folder and initialises the raw-file back-end.
  void Publish(const std::map<std::string, std::vector<std::string>>& bundles) {
    std::map<std::string, engine::Bytes> bytes;
    for (const auto& [name, assets] : bundles) bytes[name] = BundleBytes(name, assets);
    PublishBytes(bytes);
  }
  // Writes the bundles, a manifest describing them and the configuration, then starts the facade
  // and steps frames until it reports back. Everything has to be on disk before Initialize reads
  // it.
  void PublishBytes(const std::map<std::string, engine::Bytes>& bundles) {
    KQ::AssetBundle::CustomAssetBundleManifest manifest;
    const auto folder = content.root() / "streaming/ab/1.0/Linux";
    for (const auto& [name, b] : bundles) {
      WriteFile(folder / name, b);
      // Hash and size are taken from the very bytes just written, so the manifest agrees with the
      // files.
      manifest.Add(name, {}, engine::Hash128::OfBytes(b), static_cast<std::int64_t>(b.size()), false);
    }
    WriteFile(folder / "CustomLinuxManifest", manifest.ToBytes().Value());
    // "ab" and "1.0" here are the same parts as in the folder path above; change them together or
    // the bundles are not found.
    content.Write("resources/KQ.AssetBundle.Config.json",
                  R"({"loadType": 1, "assetBundleFolderName": "ab", "defaultServerAddress": "",)"
                  R"( "defaultAssetVersion": "1.0", "timeOutSeconds": 5})");
    bool ok = false, failed = false;
    AssetLoader::Initialize([&] { ok = true; }, [&](const auto&) { failed = true; });
    // Either callback ends the wait, so a failed start is reported by the next check instead of
    // using up the steps.
    ASSERT_TRUE(h.StepUntil([&] { return ok || failed; }));
    ASSERT_TRUE(ok);
  }
  template <class V>
  bool Arrive(const std::shared_ptr<Got<V>>& got) {
    // A failed load ends the wait as well, and so does a delivered null. True therefore says only
    // that the load ended, and callers look at the value next.
    return h.StepUntil([&] { return got->value || got->failed; });
  }
  static int References(const std::string& bundle) {
    // There may be no list at all. Both that and a bundle without an entry count as 0 references.
    if (const auto* list = AssetLoader::CachedAssetList())
      for (const auto& e : *list)
        if (e->AssetBundleName() == bundle) return e->ReferenceCount();
    return 0;
  }
  // Asks the engine and not the facade, so a bundle that is still open shows up even when the
  // facade no longer lists it.
  static bool IsOpen(const std::string& bundle) {
    for (const auto& b : engine::AssetBundle::GetAllLoadedAssetBundles())
      if (b && b->Name() == bundle) return true;
    return false;
  }

  // Declared before the harness, because members are built in this order and the harness is given
  // content.root(). It is also destroyed after the harness.
  testing_support::ContentFixture content;
  testing_support::EngineHarness h;
};

TEST_F(ResourceSourcesTest, EachResourceOfTheFacadeLoaderGivesBackOneReference) {
  Publish({{"stage", {"x", "y"}}});
  auto loader = ResourceLoader::CreateFromAssetLoader<std::string>("stage", true);
  auto x = Watch(loader->LoadAsync("x")), y = Watch(loader->LoadAsync("y"));
  ASSERT_TRUE(Arrive(x) && Arrive(y));
  EXPECT_EQ(*(*x->value)->Value(), "x");
  // Both names are in one bundle, and each single load took its own reference.
  EXPECT_EQ(References("stage"), 2);
  (*x->value)->Dispose();
  (*x->value)->Dispose();
  // The second Dispose of x must not take y's reference, or the bundle would close under y.
  EXPECT_EQ(References("stage"), 1);
  EXPECT_TRUE(IsOpen("stage"));
  (*y->value)->Dispose();
  // The bundle closes during the last Dispose itself, without a frame in between.
  EXPECT_FALSE(IsOpen("stage"));
}

TEST_F(ResourceSourcesTest, TheUnloadFlagTakesTheBundlesObjectsWithTheLastReference) {
  for (bool unloadFlag : {true, false}) {
    SCOPED_TRACE(unloadFlag ? "with the flag" : "without the flag");
    // Each round has its own bundle name, so IsOpen speaks of this round's bundle only.
    const std::string name = unloadFlag ? "shapes" : "kept";
    const std::string json = R"({"name": "Box"})";
    engine::BundleWriter w(name);
    w.AddAsset("Box.json", engine::Bytes(json.begin(), json.end()));
    // PublishBytes initialises the facade in every round, so what an earlier round left is
    // released first.
    AssetLoader::Release();
    PublishBytes({{name, w.Finish().Value()}});
    auto loader = ResourceLoader::CreateFromAssetLoader<engine::Template>(name, unloadFlag);
    auto got = Watch(loader->LoadAsync("Box"));
    ASSERT_TRUE(Arrive(got));
    ASSERT_TRUE(*got->value);
    engine::GameObject* copy = engine::Instantiate(*(*got->value)->Value());
    ASSERT_TRUE(copy);
    // A Ref reads false once its object is destroyed, so it can be asked after the disposal, where
    // the raw pointer could not.
    engine::Ref<engine::GameObject> ref = copy->GetRef();
    (*got->value)->Dispose();
    h.Step();
    EXPECT_FALSE(IsOpen(name));
    // The bundle closes in both rounds. With the flag the copy made from its template is destroyed
    // too; without it the copy lives on.
    EXPECT_EQ(static_cast<bool>(ref), !unloadFlag);
  }
}

TEST_F(ResourceSourcesTest, AMultiNameLoadHoldsOneReferenceWhateverElseHoldsTheBundle) {
  Publish({{"stage", {"x", "y", "z"}}});
  auto loader = ResourceLoader::CreateFromAssetLoader<std::string>("stage", true);
  auto other = Watch(loader->LoadAsync("z"));  // a second holder of the bundle
  ASSERT_TRUE(Arrive(other));
  // "missing" is not in the bundle. Its place in the array is null and the load as a whole still
  // succeeds.
  auto many = Watch(loader->LoadAsync(std::vector<std::string>{"x", "missing", "y"}));
  ASSERT_TRUE(Arrive(many));
  ASSERT_EQ(many->value->size(), 3u);
  EXPECT_EQ((*many->value)[1], nullptr);
  // One reference belongs to z and one to the whole array, however many resources the array holds.
  EXPECT_EQ(References("stage"), 2);
  for (auto& r : *many->value)
    if (r) r->Dispose();
  // The array's single reference goes only when the resources in it have been disposed.
  EXPECT_EQ(References("stage"), 1);
  EXPECT_TRUE(IsOpen("stage"));  // still the other holder's
  (*other->value)->Dispose();
  EXPECT_FALSE(IsOpen("stage"));
}

TEST_F(ResourceSourcesTest, ACountingLoaderOverTheFacadeSharesAndUnloadsEverything) {
  Publish({{"stage", {"x", "y"}}});
  auto shared =
      ResourceLoader::ToRefCountLoader<std::string>(ResourceLoader::CreateFromAssetLoader<std::string>("stage", true));
  auto a = Watch(shared->LoadAsync("x"));
  ASSERT_TRUE(Arrive(a));
  // x comes from the counting loader's cache and y is a new load, so this also covers a mix of
  // both over a real bundle.
  auto b = Watch(shared->LoadAsync(std::vector<std::string>{"x", "y"}));
  ASSERT_TRUE(Arrive(b));
  EXPECT_EQ(*(*b->value)[0]->Value(), "x");
  // Three handles are still out here: a and the two in the array. The bundle closes all the same.
  shared->UnloadAll();
  EXPECT_FALSE(IsOpen("stage"));
  EXPECT_EQ(References("stage"), 0);
  (*a->value)->Dispose();
  // Disposing the left-over handles must stay without effect now that their resources are gone.
  for (auto& r : *b->value) r->Dispose();
  h.Step();
  EXPECT_EQ(References("stage"), 0);
}

TEST_F(ResourceSourcesTest, ASingleAssetLoaderLoadsTheBundleOfTheNameAndGivesItBack) {
  Publish({{"ui/title", {"title"}}});
  KQ::AssetBundle::ResourceLoaderFromSingleAsset<std::string> loader("ui/", false);
  // The prefix "ui/" and the name without its leading "/" give the bundle "ui/title". The asset
  // loaded from it is "title", the last part of that name.
  auto got = Watch(loader.LoadAsync("/title"));
  ASSERT_TRUE(Arrive(got));
  ASSERT_TRUE(*got->value);
  EXPECT_EQ(*(*got->value)->Value(), "title");
  EXPECT_EQ(References("ui/title"), 1);
  (*got->value)->Dispose();
  EXPECT_FALSE(IsOpen("ui/title"));
}

TEST_F(ResourceSourcesTest, NamesThatWouldLeaveTheirFolderAreNullWithAWarning) {
  Publish({{"ui/title", {"title"}}});
  content.Write("resources/cfg/a.txt", "inside");
  content.Write("outside.txt", "outside");
  KQ::AssetBundle::ResourceLoaderFromSingleAsset<std::string> single("ui", false);
  KQ::AssetBundle::ResourcesDirLoader<std::string> dir(std::string("cfg"));
  KQ::AssetBundle::ResourceLoaderAssetBundle urls;
  // No server is needed at this address: a refused name is answered without a request.
  urls.SetUrlRoot("http://127.0.0.1:1/bundles/");
  for (const std::string name : {"../title", "a/../../x", "..\\x", "a\\b", "/abs", "", "./a"}) {
    SCOPED_TRACE(name);
    // Cleared for each name, so a refusal logged for an earlier one cannot satisfy the check
    // below.
    h.log().Clear();
    // rfind with position 0 can only match at the start, so this asks whether the name begins with
    // "/".
    if (name.rfind('/', 0) != 0) {  // a leading "/" is only dropped by the single-asset loader
      auto s = Watch(single.LoadAsync(name));
      // No frame is stepped between subscribing and this check, so the refusal has to arrive at
      // once.
      ASSERT_TRUE(s->value);
      EXPECT_EQ(*s->value, nullptr);
    }
    EXPECT_EQ(dir.Load(name), nullptr);
    auto d = Watch(dir.LoadAsync(name));
    auto u = Watch(urls.LoadAsync(name));
    ASSERT_TRUE(d->value && u->value);
    EXPECT_EQ(*d->value, nullptr);
    EXPECT_EQ(*u->value, nullptr);
    EXPECT_TRUE(h.log().Contains("is refused", engine::LogLevel::Warning));
  }
  EXPECT_EQ(References("ui/title"), 0);
  // An ordinary name in the same folder still loads, so the nulls above come from the names and
  // not from the set-up.
  auto inside = dir.Load("a");
  ASSERT_TRUE(inside);
  EXPECT_EQ(*inside->Value(), "inside");
}

TEST_F(ResourceSourcesTest, SyncFormsOfTheFacadeLoadersAreNullWithTheirErrorLine) {
  Publish({{"stage", {"x"}}});
  EXPECT_EQ(ResourceLoader::CreateFromAssetLoader<std::string>("stage", false)->Load("x"), nullptr);
  EXPECT_TRUE(h.log().Contains("not support assetbundle sync load", engine::LogLevel::Error));
  h.log().Clear();
  // This form takes no bundle name: the name given to Load is the bundle's.
  EXPECT_EQ(ResourceLoader::CreateFromAssetLoader<std::string>(false)->Load("stage"), nullptr);
  EXPECT_TRUE(
      h.log().Contains("ResourceLoaderFromSingleAsset: not support assetbundle sync load", engine::LogLevel::Error));
  EXPECT_EQ(References("stage"), 0);
  // The URL loader differs from the other two: its sync form throws instead of returning null.
  EXPECT_THROW(KQ::AssetBundle::ResourceLoaderAssetBundle().Load("x"), engine::NotSupportedError);
}

TEST_F(ResourceSourcesTest, TheBuiltInFolderLoaderNeedsARootAndDropsTheCachedTemplate) {
  try {
    KQ::AssetBundle::ResourcesDirLoader<std::string> bad(std::nullopt);
    FAIL() << "no error";
  } catch (const engine::ArgumentError& e) {
    EXPECT_EQ(e.ParamName(), "rootDir");
  }
  content.Write("resources/things/Box.json", R"({"name": "Box"})");
  // The root "things/" and the name "Box" together give the path "things/Box" that is used with
  // Resources below.
  KQ::AssetBundle::ResourcesDirLoader<engine::Template> loader(std::string("things/"));
  auto got = Watch(loader.LoadAsync("Box"));
  EXPECT_FALSE(got->value);  // a later frame
  ASSERT_TRUE(Arrive(got));
  ASSERT_TRUE(*got->value);
  // Taken before the disposal, because both comparisons need the template as it was first loaded.
  auto tmpl = (*got->value)->Value();
  EXPECT_EQ(engine::Resources::LoadTemplate("things/Box"), tmpl);  // the cache's copy
  (*got->value)->Dispose();
  EXPECT_NE(engine::Resources::LoadTemplate("things/Box"), tmpl);  // dropped, read anew
  auto missing = Watch(loader.LoadAsync("None"));
  ASSERT_TRUE(Arrive(missing));
  // A file that is not there is delivered as null and does not fail the load.
  EXPECT_EQ(*missing->value, nullptr);
}

TEST_F(ResourceSourcesTest, AnOpenBundlesLoaderGivesResourcesThatLeaveTheBundleOpen) {
  auto bundle = engine::AssetBundle::LoadFromMemory(BundleBytes("kept", {"x"})).Value();
  KQ::AssetBundle::ResourceLoaderFromAssetBundle<std::string> loader(bundle);
  TextResource missing = loader.Load("nothing");
  // This loader returns a resource even for an unknown name; it is the value inside that is null.
  // Callers must check Value().
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->Value(), nullptr);
  auto got = Watch(loader.LoadAsync("x"));
  ASSERT_TRUE(Arrive(got));
  EXPECT_EQ(*(*got->value)->Value(), "x");
  (*got->value)->Dispose();
  EXPECT_TRUE(IsOpen("kept"));
  // Closing the bundle is left to whoever opened it. The loader can still be called afterwards and
  // gives resources with a null value.
  bundle->Unload(true);
  EXPECT_EQ(loader.Load("x")->Value(), nullptr);
}

TEST_F(ResourceSourcesTest, BundlesFromUrlsAreSharedPerLoadAndUnloadedByDisposal) {
  // Declared before the server, so the folder is removed only after the server has been destroyed.
  testing_support::TempDir tree;
  WriteFile(tree.path() / "bundles/remote", BundleBytes("remote", {"x"}));
  testing_support::NginxServer nginx(tree.path());
  KQ::AssetBundle::ResourceLoaderAssetBundle loader;
  loader.SetUrlRoot(nginx.Url("/bundles"));
  auto load = loader.LoadAsync("remote");
  // Two subscriptions to one load share a single download and the same resource, as the pointer
  // comparison below shows.
  auto first = Watch(load), second = Watch(load);
  ASSERT_TRUE(h.StepUntil(
      [&] {
        // The answer comes from another process in real time, so each check sleeps a millisecond;
        // otherwise the steps could run out before it arrives.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return first->value || first->failed;
      },
      5000));
  ASSERT_TRUE(first->value && second->value);
  EXPECT_EQ(*first->value, *second->value);
  // A separate copy of the handle, kept to see that disposal also turns handles outside the
  // resource null.
  engine::AssetBundleHandle bundle = (*first->value)->Value();
  ASSERT_TRUE(bundle);
  EXPECT_EQ(*bundle->LoadAsset<std::string>("x").Value(), "x");
  (*first->value)->Dispose();
  EXPECT_FALSE(bundle);
  EXPECT_FALSE((*first->value)->Value());  // reads null, never a dangling bundle

  auto absent = Watch(loader.LoadAsync("absent"));
  ASSERT_TRUE(h.StepUntil(
      [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return absent->value || absent->failed;
      },
      5000));
  // A bundle the server does not have is an error, unlike a refused name, which is delivered as
  // null.
  EXPECT_TRUE(absent->failed);
}

}  // namespace
