// The JSON diff: key diffs in order, canonical order, coloured lines and line-mode runs.
#include "framework/network/json_diff_analyzer.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/errors.h"

namespace {

using KQ::Network::JsonDiffAnalyzer;
using KQ::Network::JsonObject;
using Op = JsonDiffAnalyzer::Operation;

TEST(JsonDiffAnalyzerTest, DiffKeyReportsMissingKeysInOrder) {
  struct Case {
    const char* left;
    const char* right;
    const char* expected;  // dumped without spaces, so member order counts
  };
  const Case cases[] = {
      // Values of matching keys are never compared (c differs).
      {R"({"a":1,"b":{"c":1}})", R"({"b":{"c":2,"d":3},"e":4})", R"({"a":"-","b":{"d":"+"},"e":"+"})"},
      {R"({"a":1,"b":{"c":[1]}})", R"({"a":1,"b":{"c":[1]}})", "{}"},
      // Arrays of plain values are not descended into.
      {R"({"a":[1,2]})", R"({"a":[3,{"x":1}]})", "{}"},
      // Arrays of objects: only their first elements are compared.
      {R"({"a":[{"x":1},{"y":1}]})", R"({"a":[{"z":1}]})", R"({"a":{"x":"-","z":"+"}})"},
      {R"({"a":[]})", R"({"a":[{"z":1}]})", "{}"},
      // A key holding null is present.
      {R"({"a":null})", R"({"a":1})", "{}"},
      // An object against a plain value is a match of the key only.
      {R"({"a":{"x":1}})", R"({"a":5})", "{}"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JsonDiffAnalyzer::DiffKey(c.left, c.right).dump(), c.expected) << c.left << " vs " << c.right;
  }
}

TEST(JsonDiffAnalyzerTest, RefusesWhatIsNoObjectAndDeepNesting) {
  EXPECT_THROW(JsonDiffAnalyzer::DiffKey("{", "{}"), JsonObject::parse_error);
  EXPECT_THROW(JsonDiffAnalyzer::DiffKey("[1]", "{}"), JsonObject::type_error);
  EXPECT_THROW(JsonDiffAnalyzer::Normalize("3"), JsonObject::type_error);
  EXPECT_THROW(JsonDiffAnalyzer::DiffKey(JsonObject::array(), JsonObject::object()), engine::ArgumentError);

  const std::size_t over = JsonDiffAnalyzer::kMaxDepth + 1;
  const std::string deepText = "{\"k\":" + std::string(over, '[') + std::string(over, ']') + "}";
  EXPECT_THROW(JsonDiffAnalyzer::Normalize(deepText), engine::ArgumentError);
  JsonObject deep = JsonObject::object();
  for (std::size_t i = 0; i < over; ++i) deep = JsonObject{{"k", deep}};
  EXPECT_THROW(JsonDiffAnalyzer::DiffKey(deep, deep), engine::ArgumentError);
  EXPECT_THROW(JsonDiffAnalyzer::Normalize(deep), engine::ArgumentError);
  JsonObject fits = JsonObject::object();
  for (std::size_t i = 1; i < JsonDiffAnalyzer::kMaxDepth; ++i) fits = JsonObject{{"k", fits}};
  EXPECT_NO_THROW(JsonDiffAnalyzer::Normalize(fits.dump()));
}

TEST(JsonDiffAnalyzerTest, ColoredStringMarksOneSidedKeys) {
  const JsonObject diff = JsonDiffAnalyzer::DiffKey(R"({"a":1,"b":{"c":1}})", R"({"b":{"c":2,"d":3},"e":4})");
  EXPECT_EQ(JsonDiffAnalyzer::ToColoredString(diff),
            "<color=white>{</color>\n"
            "<color=cyan>  \"a\": \"-\",</color>\n"
            "<color=white>  \"b\": {</color>\n"
            "<color=magenta>    \"d\": \"+\"</color>\n"
            "<color=white>  },</color>\n"
            "<color=magenta>  \"e\": \"+\"</color>\n"
            "<color=white>}</color>\n");
  EXPECT_EQ(JsonDiffAnalyzer::ToColoredString(JsonObject::object()), "<color=white>{}</color>\n");
}

TEST(JsonDiffAnalyzerTest, ExcludeEssentialParamOnlyTouchesADataObject) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {R"({"data":{"sessionid":1,"pwd":2,"shared_key":3,"url_update":4,"uid":5,"name":"n"},"uid":6})",
       R"({"data":{"name":"n"},"uid":6})"},
      {R"({"data":["sessionid","uid"]})", R"({"data":["sessionid","uid"]})"},
      {R"({"data":"uid"})", R"({"data":"uid"})"},
      {R"({"uid":1})", R"({"uid":1})"},
  };
  for (const Case& c : cases) {
    JsonObject obj = JsonObject::parse(c.in);
    JsonObject& returned = JsonDiffAnalyzer::ExcludeEssentialParam(obj);
    EXPECT_EQ(&returned, &obj);
    EXPECT_EQ(obj.dump(), c.out) << c.in;
  }
}

TEST(JsonDiffAnalyzerTest, NormalizeSortsByRootCollationWithStableTies) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      // Culture-aware: case is a tertiary difference, so "b" sits between "a" and "C".
      {R"({"C":1,"b":2,"a":3})", R"({"a":3,"b":2,"C":1})"},
      {R"({"b":"B","a":"A"})", R"({"a":"A","b":"B"})"},
      {R"({"a":1,"A":2})", R"({"a":1,"A":2})"},
      // Nested objects inside arrays are sorted; array order stays.
      {R"({"z":[3,{"y":1,"x":2},[{"q":1,"p":2}]],"k":{"n":null,"m":true}})",
       R"({"k":{"m":true,"n":null},"z":[3,{"x":2,"y":1},[{"p":2,"q":1}]]})"},
      {R"({"é":1,"f":2,"e":3})", R"({"e":3,"é":1,"f":2})"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JsonDiffAnalyzer::Normalize(JsonObject::parse(c.in)).dump(), c.out) << c.in;
  }
  // Canonically equal but different code units (composed and decomposed é) still order one way.
  const std::string composed = "\xC3\xA9", decomposed = "e\xCC\x81";
  EXPECT_NE(JsonDiffAnalyzer::KeyLess(composed, decomposed), JsonDiffAnalyzer::KeyLess(decomposed, composed));
  EXPECT_FALSE(JsonDiffAnalyzer::KeyLess("k", "k"));
}

TEST(JsonDiffAnalyzerTest, LineModeMergesRunsAndListsDeletionsFirst) {
  struct Case {
    const char* a;
    const char* b;
    std::vector<JsonDiffAnalyzer::LineDiff> expected;
  };
  const Case cases[] = {
      {"x\ny\n", "x\ny\n", {{Op::Equal, "x\ny\n"}}},
      {"a\nb\nc\nd\n",
       "a\nB\nC\nd\n",
       {{Op::Equal, "a\n"}, {Op::Delete, "b\nc\n"}, {Op::Insert, "B\nC\n"}, {Op::Equal, "d\n"}}},
      {"", "n\n", {{Op::Insert, "n\n"}}},
      {"gone\n", "", {{Op::Delete, "gone\n"}}},
      {"a\nb", "a\nc", {{Op::Equal, "a\n"}, {Op::Delete, "b"}, {Op::Insert, "c"}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JsonDiffAnalyzer::DiffLineMode(c.a, c.b), c.expected) << c.a << " / " << c.b;
  }
}

TEST(JsonDiffAnalyzerTest, DiffColoursLinesOfTheNormalisedTexts) {
  // Another key order alone: white only.
  EXPECT_EQ(JsonDiffAnalyzer::Diff(R"({"b":1,"a":{"y":2,"x":1}})", R"({"a":{"x":1,"y":2},"b":1})"),
            "<color=white>{\n  \"a\": {\n    \"x\": 1,\n    \"y\": 2\n  },\n  \"b\": 1\n}</color>\n");
  EXPECT_EQ(JsonDiffAnalyzer::Diff(R"({"a":1,"b":2})", R"({"a":1,"b":3})"),
            "<color=white>{\n  \"a\": 1,</color>\n"
            "<color=cyan>  \"b\": 2</color>\n"
            "<color=magenta>  \"b\": 3</color>\n"
            "<color=white>}</color>\n");
}

}  // namespace
