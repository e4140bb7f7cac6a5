// GameConfig: the shipped asset, the new-asset default and a missing asset.
#include "game/model/game_config.h"

#include <gtest/gtest.h>

#include "tests/support/content_fixture.h"
#include "tests/support/engine_harness.h"

namespace Vorn {
namespace {

using testing_support::ContentFixture;
using testing_support::EngineHarness;

// Reads one threshold through GameConfig::Instance() under several content roots: the source
// tree's own, one without the asset and ones with JSON written by the test. The harness carries
// the root, so it is built before Instance() is called.
TEST(GameConfigTest, ShippedAssetGivesThreeSeconds) {
  EngineHarness h({std::filesystem::path(VORN_SOURCE_DIR) / "content"});
  const auto config = GameConfig::Instance();
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(config->DoNotMoveThreshold(), 3.0f);
  EXPECT_EQ(h.log().CountErrors(), 0);
}

TEST(GameConfigTest, MissingAssetIsNullAndAnEmptyOneHasTheDefault) {
  ContentFixture content;
  EngineHarness h({content.root()});
  EXPECT_EQ(GameConfig::Instance(), nullptr);
  // Written after the null lookup, so a failed lookup must not be remembered.
  content.Write("resources/GameConfig.json", "{}");
  ASSERT_NE(GameConfig::Instance(), nullptr);
  EXPECT_EQ(GameConfig::Instance()->DoNotMoveThreshold(), 3.0f);
  EXPECT_EQ(GameConfig().DoNotMoveThreshold(), 3.0f);
}

TEST(GameConfigTest, ReadsTheThreshold) {
  ContentFixture content;
  // 1.25 differs from the default 3.0, so a fallback cannot pass, and it is exact as a float.
  content.Write("resources/GameConfig.json", R"({"doNotMoveThreshold": 1.25})");
  EngineHarness h({content.root()});
  ASSERT_NE(GameConfig::Instance(), nullptr);
  EXPECT_EQ(GameConfig::Instance()->DoNotMoveThreshold(), 1.25f);
}

}  // namespace
}  // namespace Vorn
