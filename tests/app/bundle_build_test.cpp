// The bundle build's plan: every mistake a plan can hold is refused with a message naming it,
// before anything is written.
#include "app/bundle_tool/bundle_build.h"

#include <gtest/gtest.h>

#include "tests/support/content_fixture.h"
#include "tests/support/engine_harness.h"
#include "tests/support/temp_dir.h"

namespace {

// Feeds the bundle builder one faulty plan after another and checks that each is refused for the
// expected reason. A table holds the plans; the loop writes each into a small content tree, builds
// it, then looks at the error text and at the output folder.
TEST(BundleBuildTest, PlanMistakesAreRefusedWithTheirReason) {
  // `what` labels a failure, `plan` becomes bundles.json, and `reason` is a fragment the error
  // text must contain.
  struct Case {
    const char* what;
    std::string plan;
    const char* reason;
  };
  // Several cases depend on the files written below: "addressables/" takes in a.json, which bundle
  // a already names, while "z*.json" matches neither a.json nor b.json.
  const std::vector<Case> cases = {
      {"not a plan", R"([1])", "a build plan is"},
      {"upper-case name", R"({"bundles": [{"name": "Stages", "assets": ["addressables/a.json"]}]})", "lower case"},
      {"name out of the tree", R"({"bundles": [{"name": "../x", "assets": ["addressables/a.json"]}]})", "../x"},
      {"planned twice", R"({"bundles": [{"name": "a", "assets": ["addressables/a.json"]},
                                        {"name": "a", "assets": ["addressables/b.json"]}]})",
       "planned twice"},
      {"unknown dependency",
       R"({"bundles": [{"name": "a", "assets": ["addressables/a.json"], "dependencies": ["z"]}]})", "does not build"},
      {"unknown key", R"({"bundles": [{"name": "a", "assets": [], "extra": 1}]})", "unknown key"},
      {"file in two bundles", R"({"bundles": [{"name": "a", "assets": ["addressables/a.json"]},
                                              {"name": "b", "assets": ["addressables/"]}]})",
       "in both"},
      {"nothing matches", R"({"bundles": [{"name": "a", "assets": ["addressables/z*.json"]}]})",
       "names no content file"},
      {"outside the content", R"({"bundles": [{"name": "a", "assets": ["../secret"]}]})", "../secret"},
      {"not a content folder", R"({"bundles": [{"name": "a", "assets": ["bundles.json"]}]})", "not under"},
  };
  for (const auto& c : cases) {
    testing_support::ContentFixture content;
    content.Write("resources/KQ.AssetBundle.Config.json", R"({"assetBundleFolderName": "AB"})");
    content.Write("addressables/a.json", "{}");
    content.Write("addressables/b.json", "{}");
    content.Write("bundles.json", c.plan);
    testing_support::EngineHarness h({content.root()});
    testing_support::TempDir out;
    auto built = VornTools::BuildBundles({content.root(), out.path(), "1.0", "Linux", {}});
    // An accepted plan has no error to read, so the test stops here; the checks below let the
    // remaining cases run.
    ASSERT_FALSE(built) << c.what;
    EXPECT_NE(built.ErrorText().find(c.reason), std::string::npos) << c.what << ": " << built.ErrorText();
    // "AB" comes from the config written above, "1.0" and "Linux" from the build's arguments.
    EXPECT_FALSE(std::filesystem::exists(out.path() / "AB" / "1.0" / "Linux" / "CustomLinuxManifest")) << c.what;
  }
}

}  // namespace
