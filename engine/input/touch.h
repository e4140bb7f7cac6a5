// One finger on the screen in the current frame.
#pragma once

#include <glm/glm.hpp>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// A finger's state this frame. Positions in screen pixels, origin at the bottom-left, y up
/// (a swipe upwards has a positive y delta).
struct Touch {
  int fingerId = 0;
  glm::vec2 position{0.0f};
  /// Movement since the previous frame, in pixels.
  glm::vec2 deltaPosition{0.0f};
  TouchPhase phase = TouchPhase::Began;
  /// Taken by the immediate GUI (it began over a GUI window): UI and game code ignore it for
  /// its whole life. Set in the Input phase, before any update sees the touch.
  bool overGui = false;
};

}  // namespace engine
