// The checker scenes' shared touch handling: a one-finger drag orbits, a pinch zooms.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/ref.h"

namespace engine {
class Component;
class EventTrigger;
class RectTransform;
}  // namespace engine

namespace Vorn {

/// A press on the touch area starts a drag: a finger that goes down there, on nothing else the UI
/// takes (a button, a list), as the world's finger (KQ::InputManager). Every frame while exactly one finger is down its
/// movement since the last frame (dx, dy pixels) goes to the camera manager as
/// MoveCameraPos(−dx, −dy, 0). When two fingers come down a pinch starts: each frame the distance
/// between them is sampled and the change from the last sample goes as MoveCameraPos(0, 0, change)
/// until they are no longer two. Main thread only.
class CheckerTouchControl {
 public:
  /// Takes the touch area as the world's surface (it stops being a UI raycast target, so its
  /// fingers stay unclaimed) and subscribes to the owner's frames, ending with the owner.
  void Initialize(engine::EventTrigger* touchArea, engine::Component& owner);
  bool IsDragging() const { return dragging_; }
  bool IsPinching() const { return pinching_; }

 private:
  void Tick();
  bool InTouchArea(glm::vec2 screenPoint) const;

  engine::Ref<engine::RectTransform> area_;
  bool dragging_ = false;
  bool pinching_ = false;
  bool wasDouble_ = false;
  bool hasSample_ = false;
  glm::vec2 lastPosition_{0.0f};
  float lastDistance_ = 0.0f;
};

}  // namespace Vorn
