// The game's text tables: every language names each text at its number, English keeps the
// screens' authored texts, and the language setting picks the table.
#include "game/ui/game_text.h"

#include <gtest/gtest.h>

#include "framework/text/text_list.h"
#include "framework/text/text_manager.h"
#include "tests/support/engine_harness.h"

namespace Vorn {
namespace {

using KQ::Text::TextManager;

// Holds the expected list of game texts and compares the loaded tables with it. For each language
// the test switches the table through GameText, then reads every text through TextManager both by
// name and by number, which must agree. The chosen table is shared state behind static calls, so
// what a read returns depends on the last successful UseLanguage.
struct Entry {
  GameTextType type;
  const char* name;
  const char* english;
};
// A text added to the game needs a row here as well, since the table's size is compared with this
// list. The english column is checked only for "en".
const Entry kEntries[] = {
    {GameTextType::Clear, "Clear", "Clear!"},
    {GameTextType::Failed, "Failed", "Failed..."},
    {GameTextType::Start, "Start", "Start"},
    {GameTextType::Next, "Next", "Next"},
    {GameTextType::Retry, "Retry", "Retry"},
    {GameTextType::Hint, "Hint", "Drag a rope from a pin to another pin"},
    {GameTextType::Fell, "Fell", "Fell!"},
    {GameTextType::HitByBall, "HitByBall", "Hit by the ball!"},
    {GameTextType::Stuck, "Stuck", "Stuck!"},
    {GameTextType::FailedNote, "FailedNote", "Try again, or skip it with a short video"},
    {GameTextType::FailedNoteNoVideo, "FailedNoteNoVideo", "Try again: a video to skip with is on its way"},
    {GameTextType::NoVideo, "NoVideo", "No video yet"},
    {GameTextType::Skip, "Skip", "\xE2\x96\xB6 Skip"},
    {GameTextType::EditorRopeLoadLegend, "EditorRopeLoadLegend",
     "Bars at the ropes: pull / the pull that tears the rope (highest so far)"},
    {GameTextType::EditorRopeTorn, "EditorRopeTorn", "torn"},
    {GameTextType::EditorOpenTitle, "EditorOpenTitle", "Open a stage"},
    {GameTextType::EditorOpenNotListed, "EditorOpenNotListed", "not in the stage master"},
    {GameTextType::EditorLengthFrom, "EditorLengthFrom", "from"},
    {GameTextType::EditorStrength, "EditorStrength", "strength"},
    {GameTextType::EditorGridStep, "EditorGridStep", "step"},
    {GameTextType::EditorResourceNameRule, "EditorResourceNameRule", "A resource name is 1 to 64 letters, digits, _ or -"},
};

TEST(GameTextTest, EveryLanguageNamesEachTextAtItsNumber) {
  testing_support::EngineHarness h;
  for (std::string_view language : GameText::kLanguages) {
    ASSERT_TRUE(GameText::UseLanguage(std::string(language))) << language;
    const auto table = TextManager::TextList();
    ASSERT_NE(table, nullptr);
    // Equal size, together with the loop below, catches both a text that a language lacks and an
    // extra one that this list doesn't know.
    EXPECT_EQ(table->Texts().size(), std::size(kEntries)) << language;
    for (const Entry& e : kEntries) {
      // The name goes through the string lookup and the type through the number. A table with two
      // entries swapped would make them differ, even though both texts exist.
      EXPECT_EQ(TextManager::Get(std::string(e.name)), TextManager::Get(e.type)) << language << " " << e.name;
      EXPECT_FALSE(TextManager::Get(e.type).empty());
      if (language == "en") {
        EXPECT_EQ(TextManager::Get(e.type), e.english);
      }
    }
  }
  EXPECT_EQ(h.log().CountErrors(), 0);
  // The message for a missing text is looked for at warning level, apart from the error count
  // above.
  EXPECT_FALSE(h.log().Contains("not in the text table", engine::LogLevel::Warning));
}

TEST(GameTextTest, TheConfiguredTableIsEnglishAndUnknownLanguagesKeepIt) {
  testing_support::EngineHarness h;
  // No language has been chosen yet, so this reads the table that the configuration gives at boot.
  EXPECT_EQ(TextManager::Get(GameTextType::Clear), "Clear!");
  EXPECT_FALSE(GameText::UseLanguage("xx"));
  // A name that only ends in a known language is refused as well.
  EXPECT_FALSE(GameText::UseLanguage("../en"));
  // A refused switch must leave the current table in use rather than an empty one.
  EXPECT_EQ(TextManager::Get(GameTextType::Clear), "Clear!");
  EXPECT_TRUE(h.log().Contains("'xx'", engine::LogLevel::Warning));
  ASSERT_TRUE(GameText::UseLanguage("ja"));
  EXPECT_EQ(TextManager::Get(GameTextType::Retry), "\xE3\x83\xAA\xE3\x83\x88\xE3\x83\xA9\xE3\x82\xA4");  // リトライ
}

}  // namespace
}  // namespace Vorn
