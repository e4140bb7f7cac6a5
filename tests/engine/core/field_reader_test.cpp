// FieldReader: one reading path, three error policies, and the structured readers.
#include "engine/core/field_reader.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/support/log_capture.h"

namespace {

using engine::FieldError;
using engine::FieldPolicy;
using engine::FieldReader;
using nlohmann::json;

const json kBad = json::parse(R"({"count": "3", "big": 2147483648, "ratio": 1e300, "flag": 1, "extra": 0})");

// The same bad member under each policy: collected, logged and defaulted, or thrown.
TEST(FieldReaderTest, ThePolicyDecidesWhatABadFieldDoes) {
  {
    testing_support::LogCapture log;
    FieldReader r(kBad, "Asset", FieldPolicy::SkipObject);
    EXPECT_EQ(r.Int("count", 7), 7);
    EXPECT_EQ(r.Int("big", 7), 7) << "an integer past 32 bits must not wrap";
    ASSERT_EQ(r.Errors().size(), 2u);
    EXPECT_EQ(r.Errors()[0], "Asset: field 'count': expected a 32-bit integer");
    EXPECT_EQ(log.CountErrors(), 0) << "collected errors are the loader's to log";
  }
  {
    testing_support::LogCapture log;
    FieldReader r(kBad, "Asset", FieldPolicy::UseDefault);
    EXPECT_FLOAT_EQ(r.Float("ratio", 0.5f), 0.5f);
    EXPECT_TRUE(r.Errors().empty());
    EXPECT_TRUE(log.Contains("Asset: field 'ratio': expected a finite number in float range (the default is used)",
                             engine::LogLevel::Error));
    EXPECT_FALSE(log.Contains("1e300")) << "messages never quote the value";
  }
  {
    FieldReader r(kBad, "", FieldPolicy::Throw);
    EXPECT_EQ(r.Int64("big", 0), 2147483648);
    try {
      r.Bool("flag");
      FAIL() << "no FieldError";
    } catch (const FieldError& e) {
      EXPECT_STREQ(e.what(), "field 'flag': expected true or false");
    }
  }
}

TEST(FieldReaderTest, UnreadFieldsAreErrorsWhenStrictAndWarningsWhenForgiving) {
  {
    FieldReader r(kBad, "C", FieldPolicy::SkipObject);
    r.Int("count");
    r.Int("big");
    r.Float("ratio");
    r.Bool("flag");
    const size_t before = r.Errors().size();
    r.ReportUnread();
    ASSERT_EQ(r.Errors().size(), before + 1);
    EXPECT_EQ(r.Errors().back(), "C: field 'extra': unknown field");
  }
  {
    testing_support::LogCapture log;
    const json extra = json::parse(R"({"extra": 0})");
    FieldReader r(extra, "C", FieldPolicy::UseDefault);
    r.ReportUnread();
    EXPECT_TRUE(log.Contains("C: unknown field 'extra' is ignored", engine::LogLevel::Warning));
    EXPECT_EQ(log.CountErrors(), 0);
  }
}

TEST(FieldReaderTest, PointListsTellNotGivenFromBad) {
  const json j = json::parse(R"({"ok": [[0, 1], [2.5, -3]], "short": [[0, 1], [2]], "none": null, "empty": []})");
  FieldReader r(j, "C", FieldPolicy::SkipObject);
  auto ok = r.Vec2List("ok");
  ASSERT_TRUE(ok);
  EXPECT_EQ(*ok, (std::vector<glm::vec2>{{0, 1}, {2.5f, -3}}));
  EXPECT_FALSE(r.Vec2List("short"));
  EXPECT_FALSE(r.Vec2List("none"));
  EXPECT_FALSE(r.Vec2List("absent"));
  ASSERT_TRUE(r.Vec2List("empty"));
  ASSERT_EQ(r.Errors().size(), 1u) << "only the malformed list is an error";
  EXPECT_NE(r.Errors()[0].find("'short'"), std::string::npos);
}

TEST(FieldReaderTest, NestedReadersNameTheirPlaceAndReportToTheirParent) {
  const json j = json::parse(R"({"states": [{"name": "A", "keys": [[0, 1], [1, 2, 3]], "typo": 1}, 5],
                                 "params": {"State": 2, "Bad": 1.5}})");
  FieldReader r(j, "Anim", FieldPolicy::SkipObject);
  auto states = r.Children("states");
  ASSERT_EQ(states.size(), 1u) << "an entry that is not an object is left out";
  EXPECT_EQ(states[0].String("name"), "A");
  auto rows = states[0].Rows("keys", {"time", "value"});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_FLOAT_EQ(rows[0].Float("time"), 0.0f);
  EXPECT_FLOAT_EQ(rows[0].Float("value"), 1.0f);
  states[0].ReportUnread();
  EXPECT_TRUE(r.IntMap("params").empty());
  const std::vector<std::string> expected = {
      "Anim: field 'states[1]': expected an object",
      "Anim: states[0]: field 'keys[1]': expected [time, value]",
      "Anim: states[0]: field 'typo': unknown field",
      "Anim: field 'params': 'Bad' must be an integer",
  };
  EXPECT_EQ(r.Errors(), expected);
}

// Separate entries keep their faults to themselves: the list's owner can drop one and go on.
TEST(FieldReaderTest, SeparateChildrenKeepTheirOwnErrors) {
  const json j = json::parse(R"({"pieces": [{"size": 1}, {"size": "wide"}, 3]})");
  FieldReader r(j, "Scenery", FieldPolicy::SkipObject);
  auto pieces = r.SeparateChildren("pieces");
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_FLOAT_EQ(pieces[0].Float("size"), 1.0f);
  pieces[1].Float("size");
  EXPECT_TRUE(pieces[0].Errors().empty());
  ASSERT_EQ(pieces[1].Errors().size(), 1u);
  EXPECT_NE(pieces[1].Errors()[0].find("Scenery: pieces[1]: field 'size'"), std::string::npos);
  // Only the entry that is not an object is the owner's error.
  ASSERT_EQ(r.Errors().size(), 1u);
  EXPECT_NE(r.Errors()[0].find("pieces[2]"), std::string::npos);
}

}  // namespace
