// The frame's touch list, fed by the mouse, real touch screens or a script of touches.
#pragma once

#include <string>
#include <vector>

#include "engine/input/touch.h"

namespace engine {

/// Process-wide input state for the current frame. Main thread only.
/// A lifted finger stays in the list for the frame it was lifted in, with phase Ended.
class Input {
 public:
  static int touchCount();
  /// IndexOutOfRangeError when index is not in [0, touchCount).
  static const Touch& GetTouch(int index);
  /// Touches in device order (order the fingers went down).
  static const std::vector<Touch>& touches();
  /// Whether input may produce touches at all (false disables every source).
  static bool touchSupported() { return true; }

  /// Wheel steps this frame (positive away from the user: a list shows what lies above) and where the
  /// pointer was, a screen point.
  static float scrollDelta();
  static glm::vec2 scrollPosition();
  /// UTF-8 text typed this frame (while some control asked for text input).
  static const std::string& inputText();
  /// Editing keys pressed this frame.
  static int backspaceCount();
  static bool submitPressed();

  // Event feed for the runtime's sources (mouse, SDL touch, script). Coordinates in pixels.
  static void FingerDown(int fingerId, glm::vec2 position);
  static void FingerMove(int fingerId, glm::vec2 position);
  static void FingerUp(int fingerId, glm::vec2 position);
  static void FingerCancel(int fingerId);
  static void FeedScroll(glm::vec2 position, float steps);
  static void FeedText(const std::string& utf8);
  static void FeedBackspace();
  static void FeedSubmit();
  /// Called once at the start of each frame, before the events of that frame are fed: drops
  /// fingers that ended last frame, turns Began/Moved into Stationary, forgets last frame's wheel,
  /// text and keys.
  static void BeginFrame();
  /// Drops every finger (tests, scene resets).
  static void Reset();
};

}  // namespace engine
