// Text lookups: by name and by number, the unknown-name fallback and its warning, refused
// positions, the missing table, replacing the table, and the helper component.
#include "framework/text/text_manager.h"

#include <gtest/gtest.h>

#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/text/text_config.h"
#include "framework/text/text_helper.h"
#include "tests/framework/debug/debug_mode_scope.h"
#include "tests/support/content_fixture.h"
#include "tests/support/engine_harness.h"

namespace {

using KQ::Text::TextData;
using KQ::Text::TextList;
using KQ::Text::TextManager;

enum class Sample { First = 0, Second = 1, Third = 2, Before = -1 };

std::shared_ptr<TextList> Table(std::vector<std::string> texts, std::vector<TextData> indexer) {
  auto list = std::make_shared<TextList>();
  list->SetTexts(std::move(texts));
  list->SetIndexer(std::move(indexer));
  return list;
}

class TextManagerTest : public ::testing::Test {
 protected:
  TextManagerTest() : h({content.root()}) {
    content.Write("resources/KQ.Text.Config.json", R"({"localTextList": "Configured", "language": "en"})");
    content.Write("resources/Configured.json", R"({"textList": ["C0"], "indexer": [{"name": "c", "index": 0}]})");
  }
  testing_support::ContentFixture content;
  testing_support::EngineHarness h;
};

TEST_F(TextManagerTest, LooksUpByNameAndNumber) {
  TextManager::SetTextData(Table({"A", "B"}, {{"first", 0}, {"second", 1}}));
  struct Case {
    const char* name;
    const char* text;
    bool warned;
  };
  const Case cases[] = {{"second", "B", false}, {"first", "A", false}, {"third", "A", true}, {"Second", "A", true}};
  for (const Case& c : cases) {
    h.log().Clear();
    EXPECT_EQ(TextManager::Get(std::string(c.name)), c.text) << c.name;
    EXPECT_EQ(h.log().Contains(std::string("'") + c.name + "'", engine::LogLevel::Warning), c.warned) << c.name;
  }
  EXPECT_EQ(TextManager::Get(Sample::First), "A");
  EXPECT_EQ(TextManager::Get(Sample::Second), "B");
}

TEST_F(TextManagerTest, PositionsOutsideTheTableAreErrors) {
  TextManager::SetTextData(Table({"A", "B"}, {{"far", 2}, {"negative", -1}}));
  EXPECT_THROW(TextManager::Get(Sample::Third), engine::IndexOutOfRangeError);
  EXPECT_THROW(TextManager::Get(Sample::Before), engine::IndexOutOfRangeError);
  EXPECT_THROW(TextManager::Get(std::string("far")), engine::IndexOutOfRangeError);
  EXPECT_THROW(TextManager::Get(std::string("negative")), engine::IndexOutOfRangeError);
  TextManager::SetTextData(Table({}, {}));
  EXPECT_THROW(TextManager::Get(std::string("any")), engine::IndexOutOfRangeError);
  EXPECT_THROW(TextManager::Get(Sample::First), engine::IndexOutOfRangeError);
}

TEST_F(TextManagerTest, SetTextDataReplacesAndNullTakesTheConfiguredTableAgain) {
  EXPECT_EQ(TextManager::Get(std::string("c")), "C0");
  TextManager::SetTextData(Table({"X"}, {{"c", 0}}));
  EXPECT_EQ(TextManager::Get(std::string("c")), "X");
  // The configuration is read on every use: an edited asset counts at the next reload.
  content.Write("resources/Other.json", R"({"textList": ["O0"]})");
  content.Write("resources/KQ.Text.Config.json", R"({"localTextList": "Other"})");
  TextManager::SetTextData(nullptr);
  EXPECT_EQ(TextManager::Get(Sample::First), "O0");
  EXPECT_EQ(KQ::Text::TextConfig::Instance()->Language(), "");
}

TEST_F(TextManagerTest, NoTableGivesTheErrorLineAndEmptyText) {
  testing_support::DebugModeScope debug(true);
  content.Write("resources/KQ.Text.Config.json", R"({"language": "en"})");
  EXPECT_EQ(TextManager::Get(std::string("c")), "");
  EXPECT_EQ(TextManager::Get(Sample::Second), "");
  const auto lines = KQ::KQDebug::basicLogObject().Logs();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], KQ::KQDebug::ErrorLine(std::string(TextManager::kNoTableMessage)));
}

TEST_F(TextManagerTest, MalformedTablesAreRefusedWithTheirName) {
  content.Write("resources/Broken.json", R"({"textList": "not a list"})");
  EXPECT_EQ(TextList::Load("Broken"), nullptr);
  EXPECT_TRUE(h.log().Contains("Broken", engine::LogLevel::Error));
  EXPECT_EQ(TextList::Load("Absent"), nullptr);
}

TEST_F(TextManagerTest, TheHelperSetsItsTextWhenItStarts) {
  TextManager::SetTextData(Table({"A", "B"}, {{"first", 0}, {"second", 1}, {"far", 5}}));
  struct Case {
    const char* name;
    const char* text;
  };
  const Case cases[] = {{"second", "B"}, {"nobody", "A"}, {"far", "as authored"}};
  for (const Case& c : cases) {
    auto* go = engine::GameObject::Create("Label");
    go->AddComponent<engine::RectTransform>();
    auto* text = go->AddComponent<engine::Text>();
    text->SetText("as authored");
    go->AddComponent<KQ::Text::TextHelper>()->SetTextName(c.name);
    h.Step(1);
    EXPECT_EQ(text->GetText(), c.text) << c.name;
  }
  EXPECT_TRUE(h.log().Contains("'far'", engine::LogLevel::Error));
}

}  // namespace
