// The frame's touch list, fed by the mouse, real touch screens or a script of touches.
#pragma once

#include <string>
#include <string_view>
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
  /// Every finger, including those a full-screen layer has captured. Only for that layer.
  static const std::vector<Touch>& deviceTouches();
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
  /// Whether a key went down this frame. Names are lower-case SDL key names ("space", "return",
  /// "r"); keyboards are a desktop convenience (sandboxes), games are played by touch.
  static bool GetKeyDown(std::string_view key);
  /// Event feed: a key went down (auto-repeats are not fed). Cleared at the next BeginFrame.
  static void KeyDown(std::string key);
  /// Called once at the start of each frame, before the events of that frame are fed: drops
  /// fingers that ended last frame, turns Began/Moved into Stationary, forgets last frame's wheel,
  /// text and keys.
  static void BeginFrame();
  /// Marks the live finger `fingerId` as taken by the immediate GUI until it ends (Touch::overGui).
  /// Unknown or ended fingers are ignored.
  static void ClaimForGui(int fingerId);
  /// Whether the finger with that id is in this frame's list and taken by the immediate GUI.
  static bool IsTouchOverGui(int fingerId);
  /// Drops every finger (tests, scene resets).
  static void Reset();

  /// A layer over the whole screen (an ad, a system sheet) takes every touch while this is set:
  /// touches(), touchCount() and GetTouch() report none of the fingers that are down. A finger
  /// that was down while captured stays hidden until it lifts, so the game never sees half a
  /// touch (a lift without its press) when the layer goes away. The layer reads deviceTouches().
  /// Reset() ends the capture.
  static void SetCaptureAll(bool captured);
  static bool IsCaptureAll();
  /// Hides one finger from touches() for the rest of its life (a touch that landed on a native
  /// view such as a banner). Unknown ids are ignored.
  static void CaptureFinger(int fingerId);
};

}  // namespace engine
