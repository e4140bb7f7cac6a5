// ATTManager: made once from its template, kept across loads, and completing at once.
#include "game/services/att_manager.h"

#include <gtest/gtest.h>

#include "engine/core/find.h"
#include "game/game_components.h"
#include "tests/support/content_fixture.h"
#include "tests/support/engine_harness.h"

namespace Vorn {
namespace {

using testing_support::ContentFixture;
using testing_support::EngineHarness;

TEST(ATTManagerTest, InstanceIsOneObjectNamedATTManagerThatSurvivesSceneLoads) {
  EngineHarness h;
  RegisterGameComponents();
  ATTManager* consent = ATTManager::Instance();
  ASSERT_NE(consent, nullptr);
  EXPECT_EQ(consent->GetGameObject().Name(), "ATTManager");
  ASSERT_TRUE(h.LoadScene("MainGameUi"));
  EXPECT_EQ(ATTManager::Instance(), consent);
  EXPECT_EQ(engine::FindObjectsOfType<ATTManager>(true).size(), 1u);
}

TEST(ATTManagerTest, InitializeCallsBackInsideTheCall) {
  EngineHarness h;
  RegisterGameComponents();
  int calls = 0;
  ATTManager::Instance()->Initialize([&] { ++calls; });
  EXPECT_EQ(calls, 1);
  ATTManager::Instance()->OnTrackingAnswered();  // nothing stored: nothing runs, nothing breaks
  EXPECT_EQ(calls, 1);
}

TEST(ATTManagerTest, AMissingTemplateGivesNullAndAnError) {
  ContentFixture content;
  EngineHarness h({content.root()});
  RegisterGameComponents();
  EXPECT_EQ(ATTManager::Instance(), nullptr);
  EXPECT_TRUE(h.log().Contains("'ATTManager'", engine::LogLevel::Error));
}

}  // namespace
}  // namespace Vorn
