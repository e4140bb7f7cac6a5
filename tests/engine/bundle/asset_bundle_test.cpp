// Bundles: opened from bytes and files, assets by name and type at once and as a task, scenes
// through the scene manager, unloading with and without the objects taken, and every kind of
// damaged or hostile archive refused without a crash.
#include "engine/bundle/asset_bundle.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/bundle/bundle_writer.h"
#include "engine/bundle/detail/zip_archive.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/template.h"
#include "tests/support/engine_harness.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::AssetBundle;
using engine::BundleWriter;
using engine::Bytes;
using testing_support::EngineHarness;

// Builds bundles in memory, opens them through AssetBundle and checks lookup, typed loading,
// scenes, unloading and refusal of bad archives. SampleBundle() goes through BundleWriter for
// well-formed input, while Zip() with Header() writes raw archives that can break the bundle
// rules. Open bundles share one registry, which refuses a second bundle with a name or scene
// already in use. Tests that reopen the same bundle must therefore unload it first.
Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

const char* const kPin = R"({"name": "Pin", "children": [{"name": "Head"}]})";

Bytes SampleBundle(const std::string& name = "stages/sample") {
  BundleWriter w(name);
  // Added before Other/Pin.json, yet a bare "PIN" finds OtherPin in the lookup test, so entry
  // order is not the order of adding.
  w.AddAsset("Stage/Pin.json", Text(kPin));
  w.AddAsset("Other/Pin.json", Text(R"({"name": "OtherPin"})"));
  // Eight bytes that are no real sound; the tests load them as raw Bytes or ask for the wrong
  // type.
  w.AddAsset("Sound/SE/Click.wav", Text("RIFF...."));
  w.AddAsset("notes.txt", Text("hello"));
  w.AddScene("BundledScene", Text(R"({"objects": [{"name": "FromBundle"}]})"));
  return w.Finish().Value();
}

// Skips BundleWriter, whose Finish() refuses bad paths and duplicate names, so that the reader's
// own checks are what gets tested.
Bytes Zip(std::vector<engine::detail::ZipEntry> entries) { return engine::detail::WriteZip(entries).Value(); }

// The name is pasted into the JSON without escaping, so it must not hold quotes or backslashes.
engine::detail::ZipEntry Header(const std::string& name = "x", int version = engine::kBundleFormatVersion) {
  return {"bundle.json", Text(R"({"name": ")" + name + R"(", "formatVersion": )" + std::to_string(version) + "}")};
}

class AssetBundleTest : public ::testing::Test {
 protected:
  EngineHarness h;
};

TEST_F(AssetBundleTest, AssetsLoadByPathFileNameAndTypeAndStayTheSame) {
  auto opened = AssetBundle::LoadFromMemory(SampleBundle());
  ASSERT_TRUE(opened) << opened.ErrorText();
  AssetBundle* b = opened->Get();
  EXPECT_EQ(b->Name(), "stages/sample");
  EXPECT_EQ(b->FormatVersion(), 1);
  auto pin = b->LoadAsset<engine::Template>("Stage/Pin");
  ASSERT_TRUE(pin) << pin.ErrorText();
  EXPECT_EQ((*pin)->Name(), "Pin");
  // Case and extension do not matter; a full path beats a file name; the same object comes back.
  for (const char* name : {"stage/pin", "Stage/Pin.json", "STAGE/PIN"})
    EXPECT_EQ(b->LoadAsset<engine::Template>(name).ValueOr(nullptr), *pin) << name;
  EXPECT_EQ(b->LoadAsset<engine::Template>("Other/Pin").Value()->Name(), "OtherPin");
  // A bare file name that several entries share gives the first in entry order.
  EXPECT_EQ(b->LoadAsset<engine::Template>("PIN").Value()->Name(), "OtherPin");
  EXPECT_EQ(*b->LoadAsset<std::string>("notes").Value(), "hello");
  EXPECT_EQ(b->LoadAsset<Bytes>("Click").Value()->size(), 8u);
  // The same entry was loaded as a Template above; the type asked for decides how its bytes are
  // read.
  EXPECT_EQ((*b->LoadAsset<nlohmann::ordered_json>("Stage/Pin").Value())["name"], "Pin");
  auto wrongType = b->LoadAsset<engine::Template>("Click");
  ASSERT_FALSE(wrongType);
  EXPECT_NE(wrongType.ErrorText().find("not of the type"), std::string::npos);
  EXPECT_FALSE(b->LoadAsset<engine::Template>("Nothing"));
  EXPECT_TRUE(b->Contains("stage/pin.json"));
  EXPECT_EQ(b->GetAllScenePaths(), std::vector<std::string>{"BundledScene"});
}

struct Note {
  std::string text;
};

// A reader's error is the load's failure, word for word; a reader that gives nothing fails too.
TEST_F(AssetBundleTest, AReadersErrorBecomesTheLoadsFailure) {
  // A reader is registered for a type and an extension together. It is handed the entry's bytes
  // and its path inside the bundle, such as assets/Bad.note, which it can put in its error.
  AssetBundle::RegisterReader<Note>(
      ".note",
      [](engine::ByteView bytes, const std::string& source,
         const std::shared_ptr<engine::TemplateInstances>&) -> engine::Result<std::shared_ptr<Note>> {
        std::string text(bytes.begin(), bytes.end());
        if (text == "bad") return engine::Error{source + ": a bad note"};
        // A success that holds a null pointer. The load must turn it into a failure of its own,
        // "cannot be read".
        if (text == "none") return std::shared_ptr<Note>();
        return std::make_shared<Note>(Note{text});
      });
  BundleWriter w("notes");
  w.AddAsset("Good.note", Text("fine"));
  w.AddAsset("Bad.note", Text("bad"));
  w.AddAsset("None.note", Text("none"));
  // Valid JSON, but an array where a template needs an object; the next entry is not JSON at all.
  // Neither stops the bundle from opening, as assets are parsed when loaded.
  w.AddAsset("List.json", Text("[1, 2]"));
  w.AddAsset("Broken.json", Text("{"));
  auto opened = AssetBundle::LoadFromMemory(w.Finish().Value());
  ASSERT_TRUE(opened) << opened.ErrorText();
  AssetBundle* b = opened->Get();
  auto good = b->LoadAsset<Note>("Good");
  ASSERT_TRUE(good) << good.ErrorText();
  EXPECT_EQ((*good)->text, "fine");
  struct Failure {
    const char* asset;
    bool asTemplate;
    const char* says;
  };
  for (const Failure& f : {Failure{"Bad", false, "assets/Bad.note: a bad note"},
                           Failure{"None", false, "assets/None.note: cannot be read"},
                           Failure{"List", true, "assets/List.json: a template must be one JSON object"},
                           Failure{"Broken", true, "assets/Broken.json: not valid JSON"}}) {
    const std::string error =
        f.asTemplate ? b->LoadAsset<engine::Template>(f.asset).ErrorText() : b->LoadAsset<Note>(f.asset).ErrorText();
    EXPECT_NE(error.find(f.says), std::string::npos) << f.asset << ": " << error;
  }
}

TEST_F(AssetBundleTest, OpensFromAFileAndRefusesASecondBundleOfTheSameNameOrScene) {
  testing_support::TempDir dir;
  const Bytes bytes = SampleBundle();
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is opened below.
  std::ofstream(dir.path() / "b.bundle", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  auto first = AssetBundle::LoadFromFile(dir.path() / "b.bundle");
  ASSERT_TRUE(first) << first.ErrorText();
  // Refused because the first bundle is still open under the same name.
  EXPECT_FALSE(AssetBundle::LoadFromMemory(bytes));
  // A folder is not a bundle file and must give an error result.
  EXPECT_FALSE(AssetBundle::LoadFromFile(dir.path()));
  // Nor may another bundle bring a scene of the same name.
  EXPECT_FALSE(AssetBundle::LoadFromMemory(SampleBundle("other/name")));
  // Unloading gives up both the bundle name and its scene name, so the same bytes can be opened
  // again.
  first->Get()->Unload(false);
  EXPECT_TRUE(AssetBundle::LoadFromMemory(bytes));
}

TEST_F(AssetBundleTest, AnAssetLoadsAsATaskOnALaterFrame) {
  auto b = AssetBundle::LoadFromMemory(SampleBundle()).Value();
  auto task = engine::LoadAssetTask<engine::Template>(b, "Stage/Pin");
  EXPECT_FALSE(task.IsCompleted());
  h.Step();
  ASSERT_TRUE(task.IsSucceeded());
  EXPECT_EQ(task.GetResult()->Name(), "Pin");
  // Unloaded before the frame came: the task fails instead of reading a closed bundle.
  auto late = engine::LoadAssetTask<engine::Template>(b, "Stage/Pin");
  // The task was started but its frame has not come yet, so it meets a bundle that is already
  // closed.
  b->Unload(false);
  h.Step();
  EXPECT_TRUE(late.IsFaulted());
  (void)late.Exception();
}

TEST_F(AssetBundleTest, ABundledSceneLoadsByNameWhileItsBundleIsOpen) {
  auto b = AssetBundle::LoadFromMemory(SampleBundle()).Value();
  EXPECT_TRUE(engine::SceneManager::HasScene("BundledScene"));
  ASSERT_TRUE(h.LoadScene("BundledScene"));
  auto* scene = engine::SceneManager::GetSceneByName("BundledScene");
  ASSERT_NE(scene, nullptr);
  ASSERT_EQ(scene->GetRootGameObjects().size(), 1u);
  EXPECT_EQ(scene->GetRootGameObjects()[0]->Name(), "FromBundle");
  // The scene name goes with the bundle: the manager no longer knows it and a new load fails.
  b->Unload(false);
  EXPECT_FALSE(engine::SceneManager::HasScene("BundledScene"));
  EXPECT_FALSE(h.LoadScene("BundledScene"));
}

TEST_F(AssetBundleTest, UnloadTrueDestroysTheCopiesTakenFromItAndFalseKeepsThem) {
  for (bool unloadObjects : {true, false}) {
    auto b = AssetBundle::LoadFromMemory(SampleBundle()).Value();
    auto pin = b->LoadAsset<engine::Template>("Stage/Pin").Value();
    // References are kept in place of raw pointers because they turn false once the object is
    // destroyed, which is what the test looks at.
    auto copy = engine::Instantiate(*pin)->GetRef();
    auto second = engine::Instantiate(*pin)->GetRef();
    b->Unload(unloadObjects);
    // The handle goes empty at once whichever way the bundle is unloaded; the copies are checked
    // after a step.
    EXPECT_FALSE(b) << unloadObjects;
    EXPECT_EQ(b.Get(), nullptr);
    h.Step();
    EXPECT_EQ(static_cast<bool>(copy), !unloadObjects);
    EXPECT_EQ(static_cast<bool>(second), !unloadObjects);
    // With false the copies outlive the bundle, so the test has to destroy them itself.
    if (copy) engine::Destroy(copy.Get());
    if (second) engine::Destroy(second.Get());
    h.Step();
  }
  EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
}

TEST_F(AssetBundleTest, TheSameEntriesGiveTheSameBytesInAnyOrder) {
  BundleWriter a("n"), b("n");
  a.AddAsset("x.json", Text("{}"));
  a.AddAsset("y.txt", Text("y"));
  b.AddAsset("y.txt", Text("y"));
  b.AddAsset("x.json", Text("{}"));
  // Whole archives are compared, so neither the order of adding nor anything else that varies
  // between runs of the writer may reach the bytes.
  EXPECT_EQ(a.Finish().Value(), b.Finish().Value());
  BundleWriter twice("n");
  twice.AddAsset("x.json", Text("{}"));
  // Differs from the first name by case alone. Lookup ignores case, so the two would be the same
  // asset, and the error comes from Finish(), not from AddAsset().
  twice.AddAsset("X.json", Text("{}"));
  EXPECT_FALSE(twice.Finish());
  BundleWriter badName("n");
  badName.AddAsset("../x.json", Text("{}"));
  EXPECT_FALSE(badName.Finish());
}

TEST_F(AssetBundleTest, HostileArchivesAreRefused) {
  engine::BundleLimits small;
  // The header counts as an entry, so the case with three assets has four and goes over.
  small.maxEntries = 3;
  small.maxEntryBytes = 1000;
  // Two entries of 800 bytes each pass the limit of 1000 but make 1600 together, which breaks this
  // one.
  small.maxTotalBytes = 1500;
  // 2 MiB of one repeated byte packs down to very little, so the archive is small while its
  // content is not.
  const Bytes zeros(2u << 20, 0);
  struct Case {
    const char* what;
    Bytes bytes;
    engine::BundleLimits limits;
  };
  std::vector<Case> cases = {
      {"not a zip", Text("hello, not a zip at all"), {}},
      {"no header", Zip({{"assets/a.txt", Text("a")}}), {}},
      {"newer format", Zip({Header("x", 2)}), {}},
      {"header not JSON", Zip({{"bundle.json", Text("{")}}), {}},
      {"bad bundle name", Zip({Header("../x")}), {}},
      {"path out of its folder", Zip({Header(), {"assets/../../etc/passwd", Text("a")}}), {}},
      {"empty part", Zip({Header(), {"assets/a//b.txt", Text("a")}}), {}},
      {"backslash", Zip({Header(), {"assets/a\\b.txt", Text("a")}}), {}},
      {"unknown folder", Zip({Header(), {"other/a.txt", Text("a")}}), {}},
      {"scene not json", Zip({Header(), {"scenes/a.txt", Text("a")}}), {}},
      {"folder entry", Zip({Header(), {"assets/a/", Text("")}}), {}},
      {"names differing in case", Zip({Header(), {"assets/a.txt", Text("a")}, {"assets/A.txt", Text("a")}}), {}},
      {"too many entries", Zip({Header(), {"assets/a", {}}, {"assets/b", {}}, {"assets/c", {}}}), small},
      {"entry too large", Zip({Header(), {"assets/a", Bytes(1001, 1)}}), small},
      {"too large in all", Zip({Header(), {"assets/a", Bytes(800, 1)}, {"assets/b", Bytes(800, 1)}}), small},
      {"decompression bomb", Zip({Header(), {"assets/zeros", zeros}}), {}},
  };
  Bytes big = SampleBundle();
  engine::BundleLimits tiny;
  // One byte less than the archive's size, so an otherwise good bundle fails on this limit alone.
  tiny.maxBundleBytes = big.size() - 1;
  cases.push_back({"archive too large", big, tiny});
  for (auto& c : cases) {
    auto r = AssetBundle::LoadFromMemory(c.bytes, "test", c.limits);
    EXPECT_FALSE(r) << c.what;
    // Validate() must agree with the load and refuse the same bytes under the same limits.
    EXPECT_FALSE(AssetBundle::Validate(c.bytes, c.limits)) << c.what;
  }
  // A refused archive must leave nothing behind in the registry.
  EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
}

TEST_F(AssetBundleTest, MutatedBundlesNeverCrash) {
  const Bytes good = SampleBundle();
  // The fixed seed gives the same mutations on every run, so a failing round can be repeated.
  std::mt19937 random(7);
  int opened = 0;
  for (int round = 0; round < 2000; ++round) {
    Bytes b = good;
    // One to six bytes are overwritten with random values; a new value may happen to equal the old
    // one.
    const int flips = 1 + static_cast<int>(random() % 6);
    for (int f = 0; f < flips; ++f) b[random() % b.size()] = static_cast<std::uint8_t>(random());
    // About one round in ten is also cut short. The remainder is below the current size, so the
    // result is always shorter and may be empty.
    if (random() % 10 == 0) b.resize(random() % b.size());
    (void)AssetBundle::Validate(b);
    auto r = AssetBundle::LoadFromMemory(b);
    if (!r) continue;
    ++opened;
    // Opening alone does not parse the assets, so each is loaded both as a template and as raw
    // bytes. The results are ignored, since a clean error is as good as a success here.
    for (const auto& name : r->Get()->GetAllAssetNames()) {
      (void)r->Get()->LoadAsset<engine::Template>(name);
      (void)r->Get()->LoadAsset<Bytes>(name);
    }
    // Without this the next mutated copy would be refused for its name and the asset loads would
    // stop being exercised.
    r->Get()->Unload(true);
  }
  // Shows that some mutated bundles did open, so the loop over the assets really ran.
  EXPECT_GT(opened, 0);
}

}  // namespace
