// GameManager: the resolution cap, the ready event's timing, and the progress record.
#include "game/flow/game_manager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/find.h"
#include "engine/core/time.h"
#include "engine/render/screen.h"
#include "game/flow/resolution_cap.h"
#include "game/game_components.h"
#include "tests/support/engine_harness.h"

namespace Vorn {
namespace {

using testing_support::EngineHarness;

struct ResolutionRow {
  int width, height;
  int expectedWidth, expectedHeight;
};

// Through the root on a headless screen of each size, so the cap really reaches the device.
TEST(GameManagerTest, CapsTheLongSideOfTheScreenTo1920) {
  const ResolutionRow rows[] = {
      {1440, 3040, 909, 1920},   // 1440/3040 × 1920 = 909.47, truncated
      {3040, 1440, 1920, 909},   // 1920 / (3040/1440) = 909.47, truncated
      {1080, 2340, 886, 1920},   // the long side 2340 is over the cap too: 886.15, truncated
      {1080, 1920, 1080, 1920},  // portrait at the cap: kept
      {1334, 750, 1334, 750},    // landscape under the cap: kept
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.width) + " x " + std::to_string(row.height));
    EngineHarness h({.contentRoot = {}, .renderWidth = row.width, .renderHeight = row.height});
    GameManager::Instance();
    EXPECT_EQ(engine::Screen::Width(), row.expectedWidth);
    EXPECT_EQ(engine::Screen::Height(), row.expectedHeight);
  }
  EXPECT_EQ(CappedResolution(1921, 1921, 1920), (Resolution{1920, 1920})) << "a square counts as portrait";
}

TEST(GameManagerTest, CreationSetsSixtyFramesAndOneRootThatSurvivesSceneLoads) {
  EngineHarness h;
  RegisterGameComponents();
  engine::Time::SetTargetFrameRate(30);
  GameManager& root = GameManager::Instance();
  EXPECT_EQ(engine::Time::TargetFrameRate(), 60);
  EXPECT_EQ(&GameManager::Instance(), &root);
  ASSERT_TRUE(h.LoadScene("MainGame"));
  EXPECT_EQ(&GameManager::Instance(), &root);
  EXPECT_EQ(engine::FindObjectsOfType<GameManager>().size(), 1u);
  EXPECT_EQ(root.GetGameObject().Name(), "Vorn.GameManager");
}

class GameManagerReadyTest : public ::testing::Test {
 protected:
  GameManagerReadyTest() : root(GameManager::Instance()) {}
  EngineHarness h;
  GameManager& root;
  std::vector<std::string> calls;
};

TEST_F(GameManagerReadyTest, TheSameHandlerAddedTwiceRunsTwiceOnTheNextFrameOnly) {
  auto handler = [this] { calls.push_back("h"); };
  root.AddInitializedHandler(handler);
  root.AddInitializedHandler(handler);
  EXPECT_TRUE(calls.empty()) << "nothing runs inside Add";
  h.Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"h", "h"}));
  h.Step(3);
  EXPECT_EQ(calls.size(), 2u) << "a handler runs once";
}

TEST_F(GameManagerReadyTest, AHandlerAddedAfterTheEventFiredRunsOnTheNextFrame) {
  root.AddInitializedHandler([this] { calls.push_back("first"); });
  h.Step(2);
  root.AddInitializedHandler([this] { calls.push_back("late"); });
  h.Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));
}

// Regression: clearing the event after the calls dropped handlers that a handler had added.
TEST_F(GameManagerReadyTest, AHandlerAddedByAHandlerRunsOnTheFollowingFrame) {
  root.AddInitializedHandler([this] {
    calls.push_back("outer");
    root.AddInitializedHandler([this] { calls.push_back("inner"); });
  });
  h.Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"outer"}));
  h.Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"outer", "inner"}));
}

TEST_F(GameManagerReadyTest, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
  root.AddInitializedHandler([] { throw std::runtime_error("handler broke"); });
  root.AddInitializedHandler([this] { calls.push_back("after"); });
  h.Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"after"}));
  EXPECT_TRUE(h.log().Contains("handler broke", engine::LogLevel::Exception));
}

TEST_F(GameManagerReadyTest, ARemovedHandlerDoesNotRun) {
  const int id = root.AddInitializedHandler([this] { calls.push_back("removed"); });
  root.AddInitializedHandler([this] { calls.push_back("kept"); });
  root.RemoveInitializedHandler(id);
  h.Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"kept"}));
}

TEST(GameManagerSaveDataTest, AFirstStartStoresDefaultsAndALaterOneLoadsTheRecord) {
  EngineHarness h;
  {
    ASSERT_FALSE(UserSaveData::IsExist());
    GameManager& root = GameManager::Instance();
    EXPECT_TRUE(UserSaveData::IsExist()) << "defaults are stored at once";
    EXPECT_TRUE(root.GetUserSaveData().IsFirstPlay());
    EXPECT_EQ(root.GetUserSaveData().StageNo(), 1);
    root.GetUserSaveData().SetStageNo(7);
    ASSERT_TRUE(root.GetUserSaveData().Save());
  }
  // A new root over the same store, as on the next start.
  engine::DestroyImmediate(&GameManager::Instance().GetGameObject());
  GameManager& next = GameManager::Instance();
  EXPECT_EQ(next.GetUserSaveData().StageNo(), 7);
  EXPECT_FALSE(next.GetUserSaveData().IsFirstPlay());
}

TEST(GameManagerSaveDataTest, DeleteUserSaveDataStoresAFreshDefaultRecordInTheSameObject) {
  EngineHarness h;
  GameManager& root = GameManager::Instance();
  UserSaveData& live = root.GetUserSaveData();
  live.SetStageNo(12);
  ASSERT_TRUE(live.Save());
  root.DeleteUserSaveData();
  EXPECT_EQ(&root.GetUserSaveData(), &live) << "references to the live record stay valid";
  EXPECT_EQ(live.StageNo(), 1);
  EXPECT_TRUE(live.IsFirstPlay());
  ASSERT_TRUE(UserSaveData::IsExist());
  EXPECT_EQ(UserSaveData::Load().StageNo(), 1) << "the fresh record is stored, not only held";
}

}  // namespace
}  // namespace Vorn
