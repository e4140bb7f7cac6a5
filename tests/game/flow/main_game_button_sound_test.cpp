// Every button of the main game's screens sounds its click through SoundManager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "game/services/sound_manager.h"
#include "game/services/ui_selectable_sound_helper.h"
#include "game/ui/in_game_ui.h"
#include "game/ui/result_ui.h"
#include "game/ui/title_ui.h"
#include "tests/game/flow/main_game_env.h"

namespace Vorn {
namespace {

using main_game_test::MainGameEnv;

bool PlayingOnAnEffectChannel(const SoundManager& sound, const std::string& name) {
  for (const auto& ref : sound.seSourceList()) {
    engine::AudioSource* s = ref.Get();
    if (s && s->IsPlaying() && s->Clip() && s->Clip()->Name() == name) return true;
  }
  return false;
}

TEST(MainGameButtonSoundTest, EveryScreenButtonCarriesTheClickSound) {
  MainGameEnv env;
  ASSERT_TRUE(env.Open());
  MainGameUiScene* ui = env.Ui();
  ASSERT_NE(ui, nullptr);
  const std::vector<std::pair<const char*, const engine::Button*>> buttons = {
      {"title start", ui->titleUi()->startButton()},    {"in-game start", ui->inGameUi()->startButton()},
      {"in-game reset", ui->inGameUi()->resetButton()}, {"result next", ui->resultUi()->successNextButton()},
      {"result retry", ui->resultUi()->retryButton()},  {"result skip", ui->resultUi()->failureNextButton()},
  };
  for (const auto& [what, button] : buttons) {
    ASSERT_NE(button, nullptr) << what;
    auto* helper = button->GetGameObject().GetComponent<UISelectableSoundHelper>();
    ASSERT_NE(helper, nullptr) << what;
    EXPECT_EQ(helper->seName(), "ClickSE") << what;
  }
}

TEST(MainGameButtonSoundTest, TappingTheTitleStartPlaysTheClickOnAnEffectChannel) {
  MainGameEnv env;
  ASSERT_TRUE(env.Open());
  SoundManager* sound = SoundManager::Instance();
  ASSERT_NE(sound, nullptr);
  sound->StopSE();
  EXPECT_FALSE(PlayingOnAnEffectChannel(*sound, "ClickSE"));
  env.Tap(env.Ui()->titleUi()->startButton());
  ASSERT_TRUE(MainGameModel::Instance().IsInGame());
  // The first click loads the clip; it starts when the load arrives.
  EXPECT_TRUE(env.h.StepUntil([sound] { return PlayingOnAnEffectChannel(*sound, "ClickSE"); }, 30));
}

}  // namespace
}  // namespace Vorn
