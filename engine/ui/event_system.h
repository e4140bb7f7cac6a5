// The one UI input dispatcher: the frame's touches become pointer events on UI elements.
#pragma once

#include <glm/glm.hpp>
#include <vector>

namespace engine {

class GameObject;
class Graphic;

/// Process-wide and alive across scene loads (it is no scene object), so popups and debug tools
/// keep working while a scene changes. Each frame, in the Input phase after the immediate GUI, it
/// claims every new finger that lands on a raycast target (TouchLayer::Canvas: the world never
/// sees it); in the Update phase before game updates it turns each finger it holds into events on
/// the topmost raycast target under it (canvas order, then hierarchy order): pointer down on Began; drag once a pressed finger moves
/// more than dragThreshold; pointer up on Ended or Canceled; click when the finger is lifted over
/// the object that took the down (a press released elsewhere, a cancel or a drag is no click).
/// Main thread only.
class EventSystem {
 public:
  /// Gates all UI input: while false no finger is claimed, no event is sent and presses in
  /// progress are dropped.
  static bool IsEnabled();
  static void SetEnabled(bool on);
  /// Screen points a finger must move before a press becomes a drag (default 10).
  static float DragThreshold();
  static void SetDragThreshold(float points);

  /// Whether a raycast target is under the screen point (game code: is this touch for the UI?).
  static bool IsPointerOverUI(glm::vec2 screenPoint);
  /// Raycast targets under the point, topmost first.
  static std::vector<Graphic*> RaycastAll(glm::vec2 screenPoint);
  /// The object a finger is pressing (null when none).
  static GameObject* PressedObject(int fingerId);

  /// The claim pass: lays out the canvases and claims each finger that began this frame over a
  /// raycast target and that no earlier layer took. The Input-phase hook calls it, and tests may.
  static void ClaimTouches();
  /// One dispatch pass over the fingers the UI holds; the frame hook calls it, and tests may.
  static void Process();
  /// Forgets presses and restores the defaults (engine reset).
  static void Reset();
};

}  // namespace engine
