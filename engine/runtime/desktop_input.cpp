// DesktopInput: SDL mouse and touch events to fingers.
#include "engine/runtime/desktop_input.h"

#include <SDL.h>

#include <cctype>
#include <string>

#include "engine/gui/gui.h"
#include "engine/input/input.h"

namespace engine {

namespace {

std::string KeyName(SDL_Keycode key) {
  std::string name = SDL_GetKeyName(key);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

}  // namespace

DesktopInput::DesktopInput() {
  // Touch screens report fingers themselves; synthesised mouse events would double them.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

bool DesktopInput::Poll(int outputWidth, int outputHeight) {
  bool keepRunning = true;
  SDL_Event e;
  // The one place events turn into screen points: SDL counts rows from the top, our screen points
  // have their origin at the bottom-left with y up. Mouse coordinates are in window points; a
  // high-DPI output has more pixels.
  auto scale = [&](int x, int y) {
    SDL_Window* w = SDL_GetMouseFocus();
    int ww = outputWidth, wh = outputHeight;
    if (w) SDL_GetWindowSize(w, &ww, &wh);
    float sx = ww > 0 ? float(outputWidth) / ww : 1.0f;
    float sy = wh > 0 ? float(outputHeight) / wh : 1.0f;
    return glm::vec2(x * sx, float(outputHeight) - y * sy);
  };
  auto finger = [&](float nx, float ny) { return glm::vec2(nx * outputWidth, (1.0f - ny) * outputHeight); };
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        keepRunning = false;
        break;
      case SDL_KEYDOWN:
        // Escape quits, unless it is meant for a GUI text field.
        if (e.key.keysym.sym == SDLK_ESCAPE && !Gui::WantsKeyboard()) keepRunning = false;
        if (e.key.keysym.sym == SDLK_BACKSPACE) Input::FeedBackspace();
        if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) Input::FeedSubmit();
        if (!e.key.repeat) Input::KeyDown(KeyName(e.key.keysym.sym));
        break;
      case SDL_KEYUP:
        Input::KeyUp(KeyName(e.key.keysym.sym));
        break;
      case SDL_TEXTINPUT:
        Input::FeedText(e.text.text);
        break;
      case SDL_MOUSEWHEEL: {
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
        float steps = static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
        Input::FeedScroll(scale(mx, my), steps);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        if (e.button.button == SDL_BUTTON_LEFT) {
          leftDown_ = true;
          Input::FingerDown(kMouseFinger, scale(e.button.x, e.button.y));
        } else if (e.button.button == SDL_BUTTON_RIGHT) {
          rightDown_ = true;
          Input::FingerDown(kSecondFinger, scale(e.button.x, e.button.y));
        }
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        if (leftDown_) Input::FingerMove(kMouseFinger, scale(e.motion.x, e.motion.y));
        if (rightDown_) Input::FingerMove(kSecondFinger, scale(e.motion.x, e.motion.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        if (e.button.button == SDL_BUTTON_LEFT && leftDown_) {
          leftDown_ = false;
          Input::FingerUp(kMouseFinger, scale(e.button.x, e.button.y));
        } else if (e.button.button == SDL_BUTTON_RIGHT && rightDown_) {
          rightDown_ = false;
          Input::FingerUp(kSecondFinger, scale(e.button.x, e.button.y));
        }
        break;
      case SDL_FINGERDOWN: {
        int id = nextTouchId_++;
        touchIds_[e.tfinger.fingerId] = id;
        Input::FingerDown(id, finger(e.tfinger.x, e.tfinger.y));
        break;
      }
      case SDL_FINGERMOTION:
        if (auto it = touchIds_.find(e.tfinger.fingerId); it != touchIds_.end())
          Input::FingerMove(it->second, finger(e.tfinger.x, e.tfinger.y));
        break;
      case SDL_FINGERUP:
        if (auto it = touchIds_.find(e.tfinger.fingerId); it != touchIds_.end()) {
          Input::FingerUp(it->second, finger(e.tfinger.x, e.tfinger.y));
          touchIds_.erase(it);
        }
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          // A drag that leaves the window must not stay down forever.
          if (leftDown_) Input::FingerCancel(kMouseFinger);
          if (rightDown_) Input::FingerCancel(kSecondFinger);
          leftDown_ = rightDown_ = false;
        }
        break;
      default:
        break;
    }
  }
  return keepRunning;
}

}  // namespace engine
