// CheckerTouchControl: drags and pinches into camera moves.
#include "game/debug/checker_touch_control.h"

#include "engine/core/game_object.h"
#include "engine/rx/object_streams.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "framework/input/input_manager.h"
#include "game/debug/vorn_checker_scene_camera_manager.h"

namespace Vorn {

using KQ::InputManager;

void CheckerTouchControl::Initialize(engine::EventTrigger* touchArea, engine::Component& owner) {
  if (touchArea) {
    // The area lies behind every control over the whole view: were it a raycast target the UI
    // would claim each finger on it, and the drags read the fingers nobody claimed.
    if (auto* g = touchArea->GetGameObject().GetComponent<engine::Graphic>()) g->SetRaycastTarget(false);
    if (auto* r = touchArea->GetGameObject().GetComponent<engine::RectTransform>())
      area_ = r->GetRef<engine::RectTransform>();
  }
  engine::rx::UpdateAsObservable(owner).Subscribe([this] { Tick(); }).AddTo(owner);
}

bool CheckerTouchControl::InTouchArea(glm::vec2 p) const {
  const engine::RectTransform* r = area_.Get();
  return r && r->GetGameObject().IsActiveInHierarchy() && r->ScreenRect().Contains(p);
}

void CheckerTouchControl::Tick() {
  auto* camera = VornCheckerSceneCameraManager::Instance();
  // A press that nothing above the world took, on the area, with one finger down.
  if (InputManager::IsBeganSingleTap() && InputManager::IsSingleTap() && InTouchArea(InputManager::SinglePosition())) {
    dragging_ = true;
    lastPosition_ = InputManager::SinglePosition();
  }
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
