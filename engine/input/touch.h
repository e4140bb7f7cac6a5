// One finger on the screen in the current frame.
#pragma once

#include <glm/glm.hpp>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// Who a finger belongs to, in the fixed order input is routed in: a layer earlier in the list
/// sees a finger first and may take it from every layer after it (Input::Claim). World is
/// nobody's: the game's own touches.
enum class TouchLayer {
  Cover,   ///< a full-screen layer over everything (an ad, a system sheet, a native banner view)
  Gui,     ///< the immediate-mode GUI's windows
  Canvas,  ///< the UI canvases (the input dispatcher's raycast targets)
  World,   ///< unclaimed: the stage, the sandboxes' drags
};

/// A finger's state this frame. Positions in screen pixels, origin at the bottom-left, y up
/// (a swipe upwards has a positive y delta).
struct Touch {
  int fingerId = 0;
  glm::vec2 position{0.0f};
  /// Movement since the previous frame, in pixels.
  glm::vec2 deltaPosition{0.0f};
  TouchPhase phase = TouchPhase::Began;
  /// The layer that took the finger (World when none did). Claims are made in the Input phase,
  /// before any update sees the touch, and hold for the finger's whole life.
  TouchLayer owner = TouchLayer::World;
};

}  // namespace engine
