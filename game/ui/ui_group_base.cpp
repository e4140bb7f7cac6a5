// UiGroupBase: cameras, visibility and the click throttle every screen button shares.
#include "game/ui/ui_group_base.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"

namespace Vorn {

void UiGroupBase::SetCamera(engine::Camera* mainCamera, engine::Camera* uiCamera) {
  mainCamera_ = mainCamera ? mainCamera->GetRef<engine::Camera>() : engine::Ref<engine::Camera>();
  uiCamera_ = uiCamera ? uiCamera->GetRef<engine::Camera>() : engine::Ref<engine::Camera>();
}

void UiGroupBase::SetActive(bool isActive) { GetGameObject().SetActive(isActive); }

bool UiGroupBase::IsShown() const { return GetGameObject().IsActiveSelf(); }

engine::rx::Observable<engine::rx::Unit> UiGroupBase::ThrottledClicks(const engine::Ref<engine::Button>& button) {
  engine::Button* b = button.Get();
  if (!b) return engine::rx::Never<engine::rx::Unit>();
  return b->OnClickedAsObservable().ThrottleFirstFrame(kButtonThrottleFrames);
}

}  // namespace Vorn
