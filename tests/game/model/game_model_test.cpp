// GameModel: derived screen ratios and the server values of a run.
#include "game/model/game_model.h"

#include <gtest/gtest.h>

namespace Vorn {
namespace {

// Supplies the three accessors whose values SetServerData stores, and compares GameModel before
// and after that call. The model's values are static, so the unset checks hold only while nothing
// earlier in the process has stored any.
struct GateOpen {
  std::string EpRes() const { return "https://res.example/"; }
  std::string EpWebview() const { return "https://web.example/"; }
  std::string ResVer() const { return "17"; }
};

TEST(GameModelTest, RatiosFollowTheScreenSizes) {
  EXPECT_FLOAT_EQ(GameModel::IdealAspectRate, 1334.0f / 750.0f);
  // 1624 / 750 is about 2.1653, so the limit lies near 2.1663, just above the exact ratio.
  EXPECT_FLOAT_EQ(GameModel::MaxAspectRate, 1624.0f / 750.0f + 0.001f);
  EXPECT_EQ(GameModel::MaxResolutionSize, 1920);
}

TEST(GameModelTest, ServerValuesStayUnsetUntilGateOpenData) {
  EXPECT_FALSE(GameModel::ResourceServerAddress().has_value());
  EXPECT_EQ(GameModel::PolicyVersion(), -1);
  EXPECT_FALSE(GameModel::IsTutorialEnd());
  GameModel::SetServerData(GateOpen{});
  EXPECT_EQ(GameModel::ResourceServerAddress(), "https://res.example/");
  EXPECT_EQ(GameModel::WebviewServerAddress(), "https://web.example/");
  EXPECT_EQ(GameModel::ResourceVersion(), "17");
}

}  // namespace
}  // namespace Vorn
