// The frame's touch list, fed by the mouse, real touch screens or a script of touches.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/input/touch.h"

namespace engine {

/// A key going down or up, by its lower-case SDL key name ("tab", "left ctrl", "a").
struct KeyEvent {
  std::string key;
  bool down = true;
  bool operator==(const KeyEvent&) const = default;
};

/// Process-wide input state for the current frame. Main thread only.
/// A lifted finger stays in the list for the frame it was lifted in, with phase Ended.
class Input {
 public:
  /// The number of fingers below the cover layer (touches()), whoever else took them.
  static int TouchCount();
  /// IndexOutOfRangeError when index is not in [0, touchCount).
  static const Touch& GetTouch(int index);
  /// Touches in device order (order the fingers went down), every finger but the cover layer's;
  /// each carries its owner. The GUI and the UI dispatcher read this and take their own.
  static const std::vector<Touch>& Touches();
  /// The fingers no layer took, in device order: what the world (the stage, the sandboxes'
  /// drags) answers to.
  static const std::vector<Touch>& UnclaimedTouches();
  /// Every finger, including those the cover layer took. Only for that layer.
  static const std::vector<Touch>& DeviceTouches();
  /// Whether input may produce touches at all (false disables every source).
  static bool IsTouchSupported() { return true; }

  /// Wheel steps this frame (positive away from the user: a list shows what lies above) and where the
  /// pointer was, a screen point.
  static float ScrollDelta();
  static glm::vec2 ScrollPosition();
  /// UTF-8 text typed this frame (while some control asked for text input).
  static const std::string& InputText();
  /// Editing keys pressed this frame.
  static int BackspaceCount();
  static bool IsSubmitPressed();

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
  /// Event feed: a key went up.
  static void KeyUp(std::string key);
  /// This frame's key presses and releases in the order they came: a key tapped within one
  /// frame is a press and a release here, which a state of keys held would miss.
  static const std::vector<KeyEvent>& KeyEvents();
  /// Called once at the start of each frame, before the events of that frame are fed: drops
  /// fingers that ended last frame, turns Began/Moved into Stationary, forgets last frame's wheel,
  /// text and keys.
  static void BeginFrame();
  /// The one claim: `layer` takes the live finger `fingerId` for the rest of its life, unless a
  /// layer earlier in the routing order (TouchLayer) holds it already; a later layer's claim is
  /// taken over. Returns whether the finger now belongs to `layer`. Unknown or ended fingers are
  /// ignored (false). Made in the Input phase, in routing order: cover, GUI, canvases.
  static bool Claim(int fingerId, TouchLayer layer);
  /// The owner of the finger with that id in this frame's list; World when it is not listed.
  static TouchLayer OwnerOf(int fingerId);
  /// Drops every finger (tests, scene resets).
  static void Reset();

  /// A layer over the whole screen (an ad, a system sheet) claims every finger for
  /// TouchLayer::Cover while this is set, those down and those that go down: touches(),
  /// TouchCount() and GetTouch() report none of them. A finger claimed so stays the cover's until
  /// it lifts, so nobody below sees half a touch (a lift without its press) when the layer goes
  /// away. The layer reads DeviceTouches(). Reset() ends it.
  static void SetCaptureAll(bool captured);
  static bool IsCaptureAll();
};

}  // namespace engine
