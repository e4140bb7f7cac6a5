// Nested records in a field list: written as JSON objects in order, read by name, strict on type.
#include <gtest/gtest.h>

#include "framework/save/save_data_error.h"
#include "framework/save/save_field.h"

namespace KQ {
namespace {

struct Inner {
  int32_t n = 0;
  std::string s;
  static constexpr auto Fields() { return std::tuple{Field("n", &Inner::n), Field("s", &Inner::s)}; }
};
struct Outer {
  int64_t id = 0;
  Inner inner;
  static constexpr auto Fields() { return std::tuple{Field("id", &Outer::id), Field("inner", &Outer::inner)}; }
};

TEST(SaveFieldNestedTest, NestedRecordsRoundTripAndRefuseOtherShapes) {
  Outer outer{7, {3, "x"}};
  EXPECT_EQ(FieldsToJson(outer).dump(), R"({"id":7,"inner":{"n":3,"s":"x"}})");

  Outer read;
  FieldsFromJson(nlohmann::ordered_json::parse(R"({"inner":{"s":"y","extra":1},"id":9})"), read);
  EXPECT_EQ(read.id, 9);
  EXPECT_EQ(read.inner.s, "y");
  EXPECT_EQ(read.inner.n, 0) << "an absent member keeps its value";

  Outer kept{1, {2, "z"}};
  FieldsFromJson(nlohmann::ordered_json::parse(R"({"inner":null})"), kept);
  EXPECT_EQ(kept.inner.s, "z");
  EXPECT_THROW(FieldsFromJson(nlohmann::ordered_json::parse(R"({"inner":5})"), kept), SaveDataError);
  EXPECT_THROW(FieldsFromJson(nlohmann::ordered_json::parse(R"({"inner":{"n":"no"}})"), kept), SaveDataError);
}

}  // namespace
}  // namespace KQ
