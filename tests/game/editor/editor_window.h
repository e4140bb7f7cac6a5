// The editor's scene on a copy of the content, driven as a window is: touches, keys going down and
// up, typed text, all fed in the Input phase like a mouse's and a keyboard's.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/find.h"
#include "engine/core/frame_hooks.h"
#include "engine/input/input.h"
#include "game/editor/stage_editor_scene.h"
#include "game/editor/stage_editor_session.h"
#include "tests/support/engine_harness.h"

namespace Vorn::editor_test {

class EditorWindow {
 public:
  explicit EditorWindow(testing_support::EngineHarness& h) : h_(h) {
    hook_ = engine::FrameHooks::Add(
        engine::FramePhase::Input,
        [this] {
          for (const engine::KeyEvent& k : keys_) k.down ? engine::Input::KeyDown(k.key) : engine::Input::KeyUp(k.key);
          keys_.clear();
          if (!text_.empty()) engine::Input::FeedText(std::exchange(text_, {}));
          if (scroll_ != 0.0f) engine::Input::FeedScroll(scrollAt_, std::exchange(scroll_, 0.0f));
        },
        engine::FramePriority::kScriptedTouches);
  }
  ~EditorWindow() { engine::FrameHooks::Remove(hook_); }
  EditorWindow(const EditorWindow&) = delete;
  EditorWindow& operator=(const EditorWindow&) = delete;

  StageEditorScene* Open(const std::string& stage) {
    StageEditorSession::SetRequest({stage});
    if (!h_.LoadScene(StageEditorSession::kSceneName)) return nullptr;
    h_.Step(2);
    return engine::FindObjectOfType<StageEditorScene>();
  }
  /// A key pressed (and released within the same frame: a quick tap).
  void Key(const std::string& key) {
    keys_.push_back({key, true});
    keys_.push_back({key, false});
    h_.Step();
  }
  /// Keys going down and up in one frame, in this order; then a few frames for the GUI to take them.
  void Keys(std::vector<engine::KeyEvent> events, int frames = 4) {
    keys_ = std::move(events);
    h_.Step(frames);
  }
  void Type(const std::string& text) {
    text_ = text;
    h_.Step();
  }
  /// Wheel steps at a screen point (negative: towards the user, showing what lies below).
  void Scroll(glm::vec2 at, float steps) {
    scrollAt_ = at;
    scroll_ = steps;
    h_.Step(2);
  }
  void Tap(glm::vec2 screen) {
    h_.TouchDown(0, screen);
    h_.Step();
    h_.TouchUp(0, screen);
    h_.Step();
  }
  void Drag(glm::vec2 a, glm::vec2 b) {
    h_.TouchDown(0, a);
    h_.Step();
    for (int i = 1; i <= 4; ++i) {
      h_.TouchMove(0, a + (b - a) * (static_cast<float>(i) / 4.0f));
      h_.Step();
    }
    h_.TouchUp(0, b);
    h_.Step(2);
  }

 private:
  testing_support::EngineHarness& h_;
  std::vector<engine::KeyEvent> keys_;
  std::string text_;
  glm::vec2 scrollAt_{0.0f};
  float scroll_ = 0.0f;
  int hook_ = 0;
};

}  // namespace Vorn::editor_test
