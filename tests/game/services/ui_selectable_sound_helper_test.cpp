// UISelectableSoundHelper on a real button clicked through the event system.
#include "game/services/ui_selectable_sound_helper.h"

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "game/game_components.h"
#include "game/services/sound_manager.h"
#include "tests/engine/ui/ui_test_support.h"
#include "tests/support/content_fixture.h"
#include "tests/support/test_sounds.h"

namespace Vorn {
namespace {

class UISelectableSoundHelperTest : public ui_test::UiTest {
 protected:
  void SetUp() override {
    ui_test::UiTest::SetUp();
    RegisterGameComponents();
    sound = SoundManager::CreateInstance();
    engine::Canvas* canvas = MakeCanvas("Canvas");
    engine::UiImage* image = Box("Button", canvas->GetTransform(), {100, 100}, {200, 100});
    button = image->GetGameObject().AddComponent<engine::Button>();
    helper = image->GetGameObject().AddComponent<UISelectableSoundHelper>();
    helper->SetSeName("ClickSE");
    helper->SetVolume(0.7f);
    h().Step();  // Start subscribes
  }

  // Clicks the button; true when that click started the effect (loaded on the first click).
  bool ClickSounds() {
    sound->StopSE();
    Tap({150, 150});
    h().Step();
    return sound->seSourceList()[0].Get()->IsPlaying();
  }

  SoundManager* sound = nullptr;
  engine::Button* button = nullptr;
  UISelectableSoundHelper* helper = nullptr;
};

TEST_F(UISelectableSoundHelperTest, AClickOnAnInteractableButtonPlaysTheEffectAtItsVolume) {
  EXPECT_TRUE(ClickSounds());
  engine::AudioSource* se = sound->seSourceList()[0].Get();
  EXPECT_EQ(se->Clip()->Name(), "ClickSE");
  EXPECT_FLOAT_EQ(se->Volume(), 0.7f);
  EXPECT_TRUE(ClickSounds()) << "and on every click after";
}

TEST_F(UISelectableSoundHelperTest, NoSoundWhileNotInteractableDisabledOrDisableCall) {
  ASSERT_TRUE(ClickSounds());  // loads the clip
  button->SetInteractable(false);
  EXPECT_FALSE(ClickSounds());
  button->SetInteractable(true);
  button->SetEnabled(false);
  EXPECT_FALSE(ClickSounds());
  button->SetEnabled(true);
  helper->SetDisableCall(true);
  EXPECT_FALSE(ClickSounds());
  helper->SetDisableCall(false);
  EXPECT_TRUE(ClickSounds());
}

TEST_F(UISelectableSoundHelperTest, TakeOneSoundsOnTheFirstClickOnly) {
  helper->SetIsTakeOne(true);
  EXPECT_TRUE(ClickSounds());
  EXPECT_FALSE(ClickSounds());
  EXPECT_FALSE(ClickSounds());
}

TEST_F(UISelectableSoundHelperTest, TheClickStreamCompletesWithTheObject) {
  bool completed = false;
  helper->OnPointerClickAsObservable().Subscribe([] {}, [&] { completed = true; });
  engine::Destroy(&helper->GetGameObject());
  h().Step();
  EXPECT_TRUE(completed);
}

}  // namespace
}  // namespace Vorn
