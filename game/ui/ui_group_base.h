// Base of the main game's screens: the two cameras, showing and hiding, throttled button clicks.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/rx/observable.h"
#include "engine/rx/unit.h"

namespace engine {
class Button;
class Camera;
}  // namespace engine

namespace Vorn {

/// A screen on its own object under the UI scene's canvas; Show/Hide switch that object. Main
/// thread only.
class UiGroupBase : public engine::Component {
 public:
  /// Frames after an accepted click during which further clicks of the same button are dropped.
  static constexpr int kButtonThrottleFrames = 30;

  /// The stage camera (for placing labels over stage objects) and the UI camera (null for an
  /// overlay canvas).
  void SetCamera(engine::Camera* mainCamera, engine::Camera* uiCamera);
  engine::Camera* mainCamera() const { return mainCamera_.Get(); }
  engine::Camera* uiCamera() const { return uiCamera_.Get(); }

  /// Activates or deactivates the screen's object.
  void SetActive(bool isActive);
  void Show() { SetActive(true); }
  void Hide() { SetActive(false); }
  bool IsShown() const;

 protected:
  UiGroupBase() = default;
  /// The button's clicks, one passed then the next kButtonThrottleFrames frames dropped; a stream
  /// that never emits for a missing button.
  static engine::rx::Observable<engine::rx::Unit> ThrottledClicks(const engine::Ref<engine::Button>& button);

 private:
  engine::Ref<engine::Camera> mainCamera_;
  engine::Ref<engine::Camera> uiCamera_;
};

}  // namespace Vorn
