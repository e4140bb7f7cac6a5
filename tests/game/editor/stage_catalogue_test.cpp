// The Open list's stages: ordered by number with the master's comments, thumbnails of their
// layouts read when first shown, and only changed files read again.
#include "game/editor/stage_catalogue.h"

#include <gtest/gtest.h>

#include "tests/game/editor/editor_env.h"

namespace Vorn::editor_test {
namespace {

size_t IndexOf(const StageCatalogue& c, const std::string& name) {
  for (size_t i = 0; i < c.Entries().size(); ++i)
    if (c.Entries()[i].name == name) return i;
  return c.Entries().size();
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
  EXPECT_EQ(c.FilesRead(), 0) << "listing reads no stage file";
  EXPECT_EQ(entries[entries.size() - 2].name, "Broken");
  EXPECT_FALSE(c.Thumbnail(entries.size() - 2).has_value());
  EXPECT_EQ(entries.back().name, "Extra");
  EXPECT_FALSE(entries.back().stageNo.has_value());

  std::string error;
  const auto doc = StageDocument::Load(env.root(), "Stage004", &error);
  ASSERT_TRUE(doc) << error;
  const size_t i4 = IndexOf(c, "Stage004");
  ASSERT_LT(i4, entries.size());
  EXPECT_EQ(entries[i4].stageNo, doc->Master().StageNo());
  EXPECT_EQ(entries[i4].comment, doc->Master().Comment());
  const int read = c.FilesRead();
  const auto thumbnail = c.Thumbnail(i4);
  ASSERT_TRUE(thumbnail.has_value());
  EXPECT_EQ(thumbnail->pins.size(), doc->ItemsOf(StageItemKind::Pin).size());
  EXPECT_EQ(thumbnail->start, doc->Item({StageItemKind::StartPoint, "PlayerStartPoint"})->position);
  EXPECT_EQ(c.FilesRead(), read + 1);

  // Unchanged, it is not read again, neither now nor after the list is opened once more.
  c.Thumbnail(i4);
  c.Refresh(env.root());
  ASSERT_TRUE(c.Thumbnail(IndexOf(c, "Stage004")).has_value());
  EXPECT_EQ(c.FilesRead(), read + 1);
  // An edited file is read again and its thumbnail follows it.
  StageDocument moved = *doc;
  ASSERT_TRUE(moved.Move({StageItemKind::Pin, "Pin1"}, {-3.25f, 1.5f}));
  env.Write("addressables/Stage/Stage004.json", moved.TemplateText());
  c.Refresh(env.root());
  const auto& pins = c.Thumbnail(IndexOf(c, "Stage004"))->pins;
  EXPECT_EQ(c.FilesRead(), read + 2);
  EXPECT_NE(std::find(pins.begin(), pins.end(), glm::vec2(-3.25f, 1.5f)), pins.end());
}

}  // namespace
}  // namespace Vorn::editor_test
