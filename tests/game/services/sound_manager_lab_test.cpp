// The sound manager's sandbox clicked through: real sounds play, a simulated ad mutes the music.
#include "game/services/sound_manager_lab.h"

#include <gtest/gtest.h>

#include "engine/core/find.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "game/ads/ad_network_manager.h"
#include "game/game_components.h"
#include "game/services/sound_manager.h"
#include "tests/support/engine_harness.h"

namespace Vorn {
namespace {

class SoundManagerLabTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameComponents();
    AdNetworkManager::Instance().SetInterstitialShowing(false);
    ASSERT_TRUE(h.LoadScene(kSoundLabServicesScene));
    h.Step();
  }

  void ClickAt(glm::vec2 at) {
    h.TouchDown(0, at);
    h.Step();
    h.TouchUp(0, at);
    h.Step();
  }
  void Click(const std::string& name) {
    for (engine::Transform* t : engine::FindObjectsOfType<engine::Transform>()) {
      if (t->GetGameObject().Name() != name) continue;
      glm::vec3 p = engine::Camera::Main()->WorldToScreenPoint(t->Position());
      ClickAt({p.x, p.y});
      return;
    }
    FAIL() << name;
  }

  testing_support::EngineHarness h;
};

TEST_F(SoundManagerLabTest, MusicMutesUnderTheSimulatedAdAndComesBackWhenItCloses) {
  Click("MusicButton");
  h.Step();
  SoundManager* sound = SoundManager::Instance();
  ASSERT_NE(sound, nullptr);
  ASSERT_TRUE(sound->bgmSource()->IsPlaying());
  EXPECT_EQ(sound->bgmSource()->Clip()->Name(), "MainBGM");
  Click("AdButton");
  EXPECT_TRUE(AdNetworkManager::Instance().IsFullScreenAdShowing());
  EXPECT_FLOAT_EQ(sound->bgmSource()->Volume(), 0.0f);
  ClickAt({20, 20});  // anywhere closes it
  h.Step();
  EXPECT_FALSE(AdNetworkManager::Instance().IsFullScreenAdShowing());
  EXPECT_FLOAT_EQ(sound->bgmSource()->Volume(), 0.5f);
}

TEST_F(SoundManagerLabTest, TheJingleAndAFullSetOfChannelsPlay) {
  Click("JingleButton");
  h.Step();
  SoundManager* sound = SoundManager::Instance();
  EXPECT_EQ(sound->PlayingSECount(), 1);
  Click("FillButton");
  EXPECT_EQ(sound->PlayingSECount(), 32);
  Click("StopSEButton");
  EXPECT_EQ(sound->PlayingSECount(), 0);
}

}  // namespace
}  // namespace Vorn
