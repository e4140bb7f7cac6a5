// What the input dispatcher tells a UI element about one finger, and the handler interface.
#pragma once

#include <glm/glm.hpp>

namespace engine {

class GameObject;

/// One finger's event. Positions are screen points (bottom-left origin, y up).
struct PointerEvent {
  int fingerId = 0;
  glm::vec2 position{0.0f};
  /// Where the finger went down.
  glm::vec2 pressPosition{0.0f};
  /// Movement since the previous frame, screen points.
  glm::vec2 delta{0.0f};
  /// Wheel steps for OnScroll (positive away from the user: a list shows what lies above).
  float scrollDelta = 0.0f;
  /// The element the finger went down on (the raycast hit), null for scroll events.
  GameObject* pressTarget = nullptr;
};

/// Implemented by components that take pointer events (besides Component). The dispatcher sends
/// down/up/click to every handler on the first object, from the raycast hit upwards, that has one;
/// drags to the first object upwards with a handler whose WantsDrag() is true. Main thread only.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  /// Down and up on the same handler object (a release elsewhere is no click).
  virtual void OnPointerClick(const PointerEvent&) {}
  virtual bool WantsDrag() const { return false; }
  virtual void OnBeginDrag(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
  virtual void OnEndDrag(const PointerEvent&) {}
  virtual bool WantsScroll() const { return false; }
  virtual void OnScroll(const PointerEvent&) {}
};

}  // namespace engine
