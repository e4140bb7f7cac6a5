// The one [x, y] reader: the shapes and numbers it takes, and what it refuses.
#include "engine/core/json_point.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(JsonPointTest, TakesFinitePairsWithinTheirLimit) {
  using nlohmann::json;
  const struct {
    const char* text;
    JsonPointRules rules;
    std::optional<glm::vec2> point;
  } cases[] = {
      {"[1, 2.5]", {}, glm::vec2(1, 2.5f)},
      {"[-3, 0]", {}, glm::vec2(-3, 0)},
      {"[1]", {}, std::nullopt},
      {"[1, 2, 3]", {}, std::nullopt},
      {"[1, 2, 3]", {.allowZ = true}, glm::vec2(1, 2)},
      {"[1, 2, \"z\"]", {.allowZ = true}, std::nullopt},
      {"[1, \"2\"]", {}, std::nullopt},
      {"{\"x\": 1, \"y\": 2}", {}, std::nullopt},
      {"[1e39, 0]", {}, std::nullopt},  // past a float: it would reach the engine as infinity
      {"[1000001, 0]", {.limit = 1e6f}, std::nullopt},
      {"[-1000000, 1000000]", {.limit = 1e6f}, glm::vec2(-1e6f, 1e6f)},
      {"null", {}, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadJsonPoint(json::parse(c.text), c.rules), c.point) << c.text;
}

}  // namespace
}  // namespace engine
