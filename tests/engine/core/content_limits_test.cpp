// Content is outside input: how deep trees, names that reach out of their folder and huge values
// in messages are refused or cut.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/content_paths.h"
#include "engine/core/detail/object_builder.h"
#include "engine/core/find.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/template.h"
#include "tests/support/content_fixture.h"
#include "tests/support/engine_harness.h"

namespace engine {
namespace {

using testing_support::ContentFixture;
using testing_support::EngineHarness;

// A chain of `depth` objects named "n", each the only child of the one before.
std::string Chain(int depth) {
  std::string open, close;
  for (int i = 0; i < depth; ++i) {
    open += R"({"name": "n", "children": [)";
    close += "]}";
  }
  // The innermost object has no children list of its own.
  open.resize(open.size() - std::string(R"(, "children": [)").size());
  close.erase(0, 2);
  return open + "}" + close;
}

int Depth(GameObject* go) {
  int depth = 0;
  for (Transform* t = &go->GetTransform(); t; t = t->Parent()) ++depth;
  return depth;
}

int DeepestObject(Scene& scene) {
  int deepest = 0;
  for (GameObject* go : scene.AllObjects()) deepest = std::max(deepest, Depth(go));
  return deepest;
}

// Regression: deeply nested children overflowed the stack in the object builder.
TEST(ContentLimitsTest, ObjectTreesDeeperThanTheLimitAreRefusedWithAnErrorLine) {
  const struct {
    int depth;
    int built;
    bool error;
  } rows[] = {{kMaxObjectDepth, kMaxObjectDepth, false},
              {kMaxObjectDepth + 1, kMaxObjectDepth, true},
              {20000, kMaxObjectDepth, true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.depth);
    ContentFixture content;
    content.Write("scenes/Deep.json", R"({"objects": [)" + Chain(row.depth) + "]}");
    EngineHarness h({content.root()});
    ASSERT_TRUE(h.LoadScene("Deep"));
    EXPECT_EQ(DeepestObject(*SceneManager::GetActiveScene()), row.built);
    EXPECT_EQ(h.log().Contains("nested deeper than", LogLevel::Error), row.error);
  }
}

TEST(ContentLimitsTest, TheDepthLimitCountsFromTheSceneRootForTemplatesToo) {
  ContentFixture content;
  content.Write("scenes/Deep.json", R"({"objects": [)" + Chain(kMaxObjectDepth - 1) + "]}");
  content.Write("resources/Pair.json", Chain(2));
  EngineHarness h({content.root()});
  ASSERT_TRUE(h.LoadScene("Deep"));
  GameObject* deepest = nullptr;
  for (GameObject* go : SceneManager::GetActiveScene()->AllObjects())
    if (!deepest || Depth(go) > Depth(deepest)) deepest = go;
  auto pair = Resources::LoadTemplate("Pair");
  ASSERT_NE(pair, nullptr);
  GameObject* copy = Instantiate(*pair, &deepest->GetTransform());
  ASSERT_NE(copy, nullptr) << "the root of the copy still fits";
  EXPECT_EQ(copy->GetTransform().ChildCount(), 0) << "its child would be one level too deep";
  EXPECT_TRUE(h.log().Contains("nested deeper than", LogLevel::Error));
}

TEST(ContentLimitsTest, FieldValuesNestedDeeperThanTheLimitAreRefused) {
  ContentFixture content;
  std::string deep = "1";
  for (int i = 0; i < 20000; ++i) deep = "[" + deep + "]";
  content.Write(
      "scenes/Deep.json",
      R"({"objects": [{"name": "o", "components": [{"type": "Transform", "fields": {"x": )" + deep + "}}]}]}");
  EngineHarness h({content.root()});
  ASSERT_TRUE(h.LoadScene("Deep"));
  EXPECT_TRUE(h.log().Contains("nested deeper than", LogLevel::Error));
  EXPECT_EQ(SceneManager::GetActiveScene()->RootCount(), 0);
}

// Regression: a scene name with ".." opened a file outside the scenes folder.
TEST(ContentLimitsTest, NamesThatReachOutOfTheirFolderAreRefused) {
  const struct {
    const char* name;
    const char* reason;
  } refused[] = {
      {"../resources/GameConfig", "'..'"}, {"a/../../b", "'..'"}, {"/etc/passwd", "absolute"}, {"a\\b", "backslash"},
      {"..\\resources\\x", "backslash"},   {"", "empty"},         {"a//b", "empty or '.'"},    {"./a", "empty or '.'"},
  };
  for (const auto& r : refused) {
    const Result<void> checked = ContentPaths::CheckName(r.name);
    ASSERT_FALSE(checked) << r.name;
    EXPECT_NE(checked.ErrorText().find(r.reason), std::string::npos) << r.name << " -> " << checked.ErrorText();
  }
  for (const char* fine : {"Boot", "Stage/Stage001", "Sound/SE/tap", "a.b"})
    EXPECT_TRUE(ContentPaths::CheckName(fine)) << fine;

  ContentFixture content;
  content.Write("resources/Secret.json", R"({"objects": []})");
  content.Write("scenes/Inside.json", R"({"objects": []})");
  EngineHarness h({content.root()});
  EXPECT_FALSE(h.LoadScene("../resources/Secret"));
  EXPECT_TRUE(h.log().Contains("refused", LogLevel::Error));
  EXPECT_FALSE(SceneManager::HasScene("../resources/Secret"));
  EXPECT_EQ(Resources::LoadJson("../scenes/Inside"), std::nullopt);
  EXPECT_EQ(Resources::LoadTemplate("..\\scenes\\Inside"), nullptr);
}

TEST(ContentLimitsTest, SceneNamesListsFilesAndBuilders) {
  ContentFixture content;
  content.Write("scenes/B.json", R"({"objects": []})");
  content.Write("scenes/Sub/A.json", R"({"objects": []})");
  content.Write("scenes/notes.txt", "x");
  EngineHarness h({content.root()});
  auto names = SceneManager::SceneNames();
  EXPECT_NE(std::find(names.begin(), names.end(), "B"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "Sub/A"), names.end());
  EXPECT_EQ(std::find(names.begin(), names.end(), "notes"), names.end());
}

// Regression: a 50 MB component type name went into the log in full.
TEST(ContentLimitsTest, LongValuesInMessagesAreCutWithACountOfWhatWasLeftOut) {
  EXPECT_EQ(Clipped("short"), "short");
  EXPECT_EQ(Clipped(std::string(300, 'x')), std::string(200, 'x') + "... (100 more bytes)");
  // Never cuts a character in half.
  EXPECT_EQ(Clipped("ab\xC3\xA9", 3), "ab... (2 more bytes)");

  ContentFixture content;
  const std::string hugeType(1 << 20, 'T');
  content.Write("scenes/Long.json", R"({"objects": [{"name": "o", "components": [{"type": ")" + hugeType + R"("}]}]})");
  EngineHarness h({content.root()});
  ASSERT_TRUE(h.LoadScene("Long"));
  ASSERT_TRUE(h.log().Contains("unknown component type", LogLevel::Error));
  for (const auto& line : h.log().lines()) EXPECT_LT(line.text.size(), 1000u);

  // Every line is bounded, whatever its parts.
  Log::Info(std::string(100000, 'y'));
  EXPECT_LE(h.log().lines().back().text.size(), kMaxLogLineBytes + 40);
}

}  // namespace
}  // namespace engine
