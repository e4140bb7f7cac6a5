// Loading and saving stages: the saved format is stable and a saved stage reads back the same.
#include <gtest/gtest.h>

#include "game/editor/stage_document.h"
#include "game/editor/stage_saver.h"
#include "tests/game/editor/editor_env.h"

namespace Vorn {
namespace {

using editor_test::EditorEnv;

class StageRoundTrip : public ::testing::TestWithParam<std::string> {};

// Content stages are in the saved format already: loading and writing gives their bytes back.
TEST_P(StageRoundTrip, ContentStageTextIsItsFile) {
  std::string error;
  auto doc = StageDocument::Load(editor_test::RepoContent(), GetParam(), &error);
  ASSERT_TRUE(doc) << error;
  EXPECT_EQ(doc->TemplateText(), editor_test::ReadFile(StageTemplatePath(editor_test::RepoContent(), GetParam())));
  EXPECT_EQ(doc->Master().ResourceName(), GetParam());
  EXPECT_GE(doc->Master().StageNo(), 1);
}

// Format over content changes nothing; saved, loaded and saved again is byte for byte the same,
// and the saved stage reads to the same items, numbers and solution.
TEST_P(StageRoundTrip, SaveLoadSaveIsIdentical) {
  EditorEnv env;
  env.Boot();
  const std::string name = GetParam();
  const StageFormatResult f = FormatStage(env.root(), name);
  ASSERT_TRUE(f.ok);
  EXPECT_FALSE(f.changed);

  std::string error;
  auto doc = StageDocument::Load(env.root(), name, &error);
  ASSERT_TRUE(doc) << error;
  // An edit and its way back make the document write its numbers itself.
  const StageItemRef pin = doc->ItemsOf(StageItemKind::Pin).front().ref;
  const glm::vec2 at = doc->Item(pin)->position;
  ASSERT_TRUE(doc->Move(pin, at + glm::vec2(0.3f, 0.1f)));
  ASSERT_TRUE(doc->Move(pin, at));
  const StageSaveResult first = SaveStage(*doc, env.root());
  ASSERT_TRUE(first.saved) << (first.reasons.empty() ? "" : first.reasons.front());
  const std::string templ = env.Read("addressables/Stage/" + name + ".json");
  const std::string master = env.Read("resources/MasterDataManager.json");

  auto again = StageDocument::Load(env.root(), name, &error);
  ASSERT_TRUE(again) << error;
  EXPECT_TRUE(*again == *doc);
  EXPECT_EQ(again->Numbers(), doc->Numbers());
  EXPECT_EQ(again->Solution(), doc->Solution());
  const auto a = doc->Items(), b = again->Items();
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].ref, b[i].ref);
    EXPECT_EQ(a[i].position, b[i].position) << a[i].ref.name;
    EXPECT_EQ(a[i].points, b[i].points) << a[i].ref.name;
  }
  ASSERT_TRUE(SaveStage(*again, env.root()).saved);
  EXPECT_EQ(env.Read("addressables/Stage/" + name + ".json"), templ);
  EXPECT_EQ(env.Read("resources/MasterDataManager.json"), master);
  EXPECT_FALSE(FormatStage(env.root(), name).changed);
}

INSTANTIATE_TEST_SUITE_P(ContentStages, StageRoundTrip, ::testing::ValuesIn(editor_test::RepoStageNames()));

// Edited numbers are written short: 0.1 as 0.1, 12 as 12, and they read back exactly.
TEST(StageFormat, EditedNumbersAreShortAndStable) {
  StageDocument doc = StageDocument::New("StageX", 1);
  auto pin = doc.AddPin({0.1f, -2.6f});
  ASSERT_TRUE(pin);
  ASSERT_TRUE(doc.SetPinRadius(*pin, 0.7f));
  StageNumbers n = doc.Numbers();
  n.maxRopeLength = 12.0f;
  n.charaMass = 0.3f;
  ASSERT_TRUE(doc.SetNumbers(n));
  const std::string text = doc.TemplateText();
  EXPECT_NE(text.find("0.1,\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\"radius\": 0.7\n"), std::string::npos);
  EXPECT_NE(text.find("\"maxRopeLength\": 12,"), std::string::npos);
  EXPECT_NE(text.find("\"charaMass\": 0.3,"), std::string::npos);
  std::string error;
  auto back = StageDocument::FromText(text, doc.Master(), &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->TemplateText(), text);
  EXPECT_EQ(back->Item(*pin)->position, glm::vec2(0.1f, -2.6f));
  EXPECT_EQ(back->Numbers(), doc.Numbers());
}

// Unknown components and fields, and unknown keys of a known piece, survive an edit and a save.
TEST(StageFormat, UnknownDataRoundTrips) {
  EditorEnv env;
  std::string text = editor_test::ReadFile(editor_test::RepoContent() / "addressables/Stage/Stage001.json");
  const std::string marker = "\"components\": [";
  text.replace(text.find(marker), marker.size(),
               marker + "{\"type\": \"Some.Future\", \"fields\": {\"zeta\": 1.50, \"alpha\": [true, null]}},");
  std::string error;
  auto doc = StageDocument::FromText(text, StageMaster::Param(1, "Stage001", "", false), &error);
  ASSERT_TRUE(doc) << error;
  ASSERT_TRUE(doc->AddPin({1, 1}));
  const std::string out = doc->TemplateText();
  const size_t z = out.find("\"zeta\": 1.5");
  const size_t a = out.find("\"alpha\"");
  ASSERT_NE(z, std::string::npos);
  ASSERT_NE(a, std::string::npos);
  EXPECT_LT(z, a);  // authored order, not sorted
}

TEST(StageFormat, LoadRefusesNamesOutsideTheStageFolder) {
  std::string error;
  for (const char* bad : {"../resources/MasterDataManager", "", "Stage 1", "a/b"}) {
    EXPECT_FALSE(StageDocument::Load(editor_test::RepoContent(), bad, &error)) << bad;
    EXPECT_FALSE(error.empty());
  }
  EXPECT_FALSE(StageDocument::Load(editor_test::RepoContent(), "NoSuchStage", &error));
}

}  // namespace
}  // namespace Vorn
