// The Open list's stages: ordered by number with the master's comments, thumbnails of their
// layouts, and only changed files read again when the list opens once more.
#include "game/editor/stage_catalogue.h"

#include <gtest/gtest.h>

#include "tests/game/editor/editor_env.h"

namespace Vorn::editor_test {
namespace {

const StageListEntry* Find(const StageCatalogue& c, const std::string& name) {
  for (const StageListEntry& e : c.Entries())
    if (e.name == name) return &e;
  return nullptr;
}

TEST(StageCatalogue, ListsByNumberWithCommentsThumbnailsAndRereadsOnlyChangedFiles) {
  EditorEnv env;
  const std::string stage4 = env.Read("addressables/Stage/Stage004.json");
  env.Write("addressables/Stage/Extra.json", stage4);  // a file the master does not list
  env.Write("addressables/Stage/Broken.json", "not json");
  StageCatalogue c;
  c.Refresh(env.root());
  const auto& entries = c.Entries();
  ASSERT_GE(entries.size(), 3u);
  for (size_t i = 1; i + 2 < entries.size(); ++i) {
    ASSERT_TRUE(entries[i].stageNo && entries[i - 1].stageNo) << entries[i].name;
    EXPECT_LT(*entries[i - 1].stageNo, *entries[i].stageNo);
  }
  // The unlisted ones come last, by name; a file that is no stage is still offered.
  EXPECT_EQ(entries[entries.size() - 2].name, "Broken");
  EXPECT_FALSE(entries[entries.size() - 2].thumbnail.has_value());
  EXPECT_EQ(entries.back().name, "Extra");
  EXPECT_FALSE(entries.back().stageNo.has_value());

  std::string error;
  const auto doc = StageDocument::Load(env.root(), "Stage004", &error);
  ASSERT_TRUE(doc) << error;
  const StageListEntry* e4 = Find(c, "Stage004");
  ASSERT_NE(e4, nullptr);
  EXPECT_EQ(e4->stageNo, doc->Master().StageNo());
  EXPECT_EQ(e4->comment, doc->Master().Comment());
  ASSERT_TRUE(e4->thumbnail.has_value());
  EXPECT_EQ(e4->thumbnail->pins.size(), doc->ItemsOf(StageItemKind::Pin).size());
  EXPECT_EQ(e4->thumbnail->start, doc->Item({StageItemKind::StartPoint, "PlayerStartPoint"})->position);

  c.Refresh(env.root());
  EXPECT_EQ(c.FilesReadLastRefresh(), 0);
  ASSERT_TRUE(Find(c, "Stage004")->thumbnail.has_value());
  // An edited file is read again and its thumbnail follows it.
  StageDocument moved = *doc;
  ASSERT_TRUE(moved.Move({StageItemKind::Pin, "Pin1"}, {-3.25f, 1.5f}));
  env.Write("addressables/Stage/Stage004.json", moved.TemplateText());
  c.Refresh(env.root());
  EXPECT_EQ(c.FilesReadLastRefresh(), 1);
  const auto& pins = Find(c, "Stage004")->thumbnail->pins;
  EXPECT_NE(std::find(pins.begin(), pins.end(), glm::vec2(-3.25f, 1.5f)), pins.end());
}

}  // namespace
}  // namespace Vorn::editor_test
