// Colour tags and UTF-8 repair of UI texts.
#include "engine/ui/rich_text.h"

#include <gtest/gtest.h>

namespace {

using engine::Color;
using engine::TextRun;

struct RichCase {
  const char* name;
  const char* text;
  std::vector<TextRun> runs;
};
void PrintTo(const RichCase& c, std::ostream* os) { *os << c.name; }

const Color kYellow = *engine::RichTextColor("yellow");
const Color kRed = Color::Rgb(255, 0, 0);

class RichText : public ::testing::TestWithParam<RichCase> {};

TEST_P(RichText, SplitsIntoColouredRuns) { EXPECT_EQ(engine::ParseRichText(GetParam().text), GetParam().runs); }

INSTANTIATE_TEST_SUITE_P(
    Tags, RichText,
    ::testing::Values(
        RichCase{"plain", "20.0m", {{"20.0m", {}}}},
        RichCase{"named", "Get <color=yellow>3 stars</color>!", {{"Get ", {}}, {"3 stars", kYellow}, {"!", {}}}},
        RichCase{"red", "<color=red>Miss</color>", {{"Miss", kRed}}},
        RichCase{"hex", "<color=#10A0ff>x</color>y", {{"x", Color::Rgb(16, 160, 255)}, {"y", {}}}},
        RichCase{"hexAlpha", "<color=#ff000080>x</color>", {{"x", Color::Rgb(255, 0, 0, 128)}}},
        RichCase{"quoted", "<color=\"red\">x</color>", {{"x", kRed}}},
        RichCase{"nested", "<color=red>a<color=yellow>b</color>c</color>", {{"a", kRed}, {"b", kYellow}, {"c", kRed}}},
        RichCase{"unclosedRunsToTheEnd", "<color=red>abc", {{"abc", kRed}}},
        RichCase{"unknownNameStaysText", "<color=teal>a</color>", {{"<color=teal>a</color>", {}}}},
        RichCase{"badHexStaysText", "<color=#12345>a", {{"<color=#12345>a", {}}}},
        RichCase{"strayCloseStaysText", "a</color>b", {{"a</color>b", {}}}},
        RichCase{"otherTagsStay", "<b>a</b> < 3", {{"<b>a</b> < 3", {}}}},
        RichCase{"sameColourMerges", "<color=red>a</color><color=red>b</color>", {{"ab", kRed}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct Utf8Case {
  const char* name;
  std::string in, out;
};
void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.name; }

class Utf8Repair : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Repair, BadSequencesBecomeReplacementCharacters) {
  EXPECT_EQ(engine::SanitizeUtf8(GetParam().in), GetParam().out);
}

const std::string kR = "\xEF\xBF\xBD";

INSTANTIATE_TEST_SUITE_P(Bytes, Utf8Repair,
                         ::testing::Values(Utf8Case{"valid", "a\xC3\xA9\xE3\x83\xAD\xF0\x9F\x98\x80",
                                                    "a\xC3\xA9\xE3\x83\xAD\xF0\x9F\x98\x80"},
                                           Utf8Case{"strayContinuation", "a\x80z", "a" + kR + "z"},
                                           Utf8Case{"truncatedAtEnd", "ab\xE3\x83", "ab" + kR},
                                           Utf8Case{"overlong", "\xC0\xAF", kR},
                                           Utf8Case{"surrogate", "\xED\xA0\x80x", kR + "x"},
                                           Utf8Case{"pastUnicode", "\xF4\x90\x80\x80", kR},
                                           Utf8Case{"invalidLead", "\xFF\xFEok", kR + "ok"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RichTextRepair, TagsSurviveBadBytesAroundThem) {
  auto runs = engine::ParseRichText("\xFF<color=red>x\x80</color>");
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].text, kR);
  EXPECT_EQ(runs[1].text, "x" + kR);
}

}  // namespace
