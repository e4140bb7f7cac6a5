// DesktopInput is where SDL's top-left rows become screen points with the origin at the bottom-left.
#include "engine/runtime/desktop_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/input.h"

namespace {

class DesktopInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    engine::Input::Reset();
  }
  void TearDown() override {
    engine::Input::Reset();
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
  }
  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
};

TEST_F(DesktopInputTest, MouseAndFingerPositionsAreFlippedToYUp) {
  engine::DesktopInput input;
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.x = 30;
  down.button.y = 20;  // 20 rows below the top of a 100-row output
  Push(down);
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 7;
  finger.tfinger.x = 0.5f;
  finger.tfinger.y = 0.25f;  // a quarter down from the top
  Push(finger);
  engine::Input::BeginFrame();
  ASSERT_TRUE(input.Poll(200, 100));
  ASSERT_EQ(engine::Input::TouchCount(), 2);
  EXPECT_EQ(engine::Input::GetTouch(0).position, glm::vec2(30, 80));
  EXPECT_EQ(engine::Input::GetTouch(1).position, glm::vec2(100, 75));
}

TEST_F(DesktopInputTest, WheelTextAndKeysReachInput) {
  engine::DesktopInput input;
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 2;
  Push(wheel);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  SDL_strlcpy(text.text.text, "h\xC3\xA9", sizeof text.text.text);
  Push(text);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_BACKSPACE;
  Push(key);
  // A tap within one frame: its release comes too, after the press, so the GUI can hold it a frame.
  key.key.keysym.sym = SDLK_LCTRL;
  Push(key);
  key.type = SDL_KEYUP;
  Push(key);
  engine::Input::BeginFrame();
  ASSERT_TRUE(input.Poll(200, 100));
  EXPECT_EQ(engine::Input::ScrollDelta(), 2);
  EXPECT_EQ(engine::Input::InputText(), "h\xC3\xA9");
  EXPECT_EQ(engine::Input::BackspaceCount(), 1);
  EXPECT_EQ(engine::Input::KeyEvents(),
            (std::vector<engine::KeyEvent>{{"backspace", true}, {"left ctrl", true}, {"left ctrl", false}}));
  engine::Input::BeginFrame();
  EXPECT_EQ(engine::Input::ScrollDelta(), 0);
  EXPECT_TRUE(engine::Input::InputText().empty());
  EXPECT_TRUE(engine::Input::KeyEvents().empty());
}

}  // namespace
