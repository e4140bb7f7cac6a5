// CheckerTouchControl: drags and pinches into camera moves.
#include "game/debug/checker_touch_control.h"

#include "engine/rx/object_streams.h"
#include "engine/ui/event_trigger.h"
#include "framework/input/input_manager.h"
#include "game/debug/vorn_checker_scene_camera_manager.h"

namespace Vorn {

using KQ::InputManager;

void CheckerTouchControl::Initialize(engine::EventTrigger* touchArea, engine::Component& owner) {
  if (touchArea) {
    touchArea->onPointerDown()
        .Subscribe([this](const engine::PointerEvent&) {
          if (!InputManager::IsSingleTap()) return;
          dragging_ = true;
          lastPosition_ = InputManager::SinglePosition();
        })
        .AddTo(owner);
  }
  engine::rx::UpdateAsObservable(owner).Subscribe([this] { Tick(); }).AddTo(owner);
}

void CheckerTouchControl::Tick() {
  auto* camera = VornCheckerSceneCameraManager::Instance();
  if (dragging_) {
    if (InputManager::IsSingleTap()) {
      const glm::vec2 position = InputManager::SinglePosition();
      const glm::vec2 delta = position - lastPosition_;
      lastPosition_ = position;
      if (camera && delta != glm::vec2(0.0f)) camera->MoveCameraPos(-delta.x, -delta.y, 0.0f);
    } else {
      dragging_ = false;
    }
  }
  const bool isDouble = InputManager::IsDoubleTap();
  if (isDouble && !wasDouble_) {
    pinching_ = true;
    hasSample_ = false;
    dragging_ = false;
  }
  if (pinching_) {
    if (!isDouble) {
      pinching_ = false;
    } else {
      const float distance = InputManager::DoubleDistance();
      if (hasSample_ && camera) camera->MoveCameraPos(0.0f, 0.0f, distance - lastDistance_);
      lastDistance_ = distance;
      hasSample_ = true;
    }
  }
  wasDouble_ = isDouble;
}

}  // namespace Vorn
