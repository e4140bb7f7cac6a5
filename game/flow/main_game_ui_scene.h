// The root of the UI scene "MainGameUi": switches between the title, in-game and result screens.
#pragma once

#include <string>

#include "engine/core/ref.h"
#include "framework/core/singleton_component.h"
#include "game/stage/result_message_broker_data.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace Vorn {

class InGameUi;
class ResultUi;
class TitleUi;

/// Fields (object paths): uiCamera (optional; null for an overlay canvas), titleUi, inGameUi,
/// resultUi, bannerAreaObj (optional). Registers itself when created; cleared when the UI scene
/// unloads. Main thread only.
class MainGameUiScene final : public KQ::SingletonComponent<MainGameUiScene> {
 public:
  std::string TypeName() const override { return "Vorn.MainGameUiScene"; }
  void ReadFields(engine::FieldReader& reader) override;

  /// Keeps the stage camera, shows the title screen (the others hidden) and from then on, every
  /// frame after the updates, lets the UI take touches only while fewer than two fingers touch.
  void Initialize(engine::Camera* mainCamera);
  /// Title off; the in-game screen initialised, given the cameras and shown.
  void SwitchToInGame();
  /// In-game off; the result screen initialised for the outcome and shown.
  void SwitchToResult(bool isSuccess, FailureCause cause = FailureCause::None);
  void SetBannerAreaActive(bool isActive);

  TitleUi* titleUi() const { return titleUi_.Get(); }
  InGameUi* inGameUi() const { return inGameUi_.Get(); }
  ResultUi* resultUi() const { return resultUi_.Get(); }
  engine::Camera* mainCamera() const { return mainCamera_.Get(); }
  engine::Camera* uiCamera() const { return uiCamera_.Get(); }

 protected:
  void OnDestroy() override;

 private:
  engine::Ref<engine::Camera> uiCamera_;
  engine::Ref<TitleUi> titleUi_;
  engine::Ref<InGameUi> inGameUi_;
  engine::Ref<ResultUi> resultUi_;
  engine::Ref<engine::GameObject> bannerAreaObj_;
  engine::Ref<engine::Camera> mainCamera_;
  bool gating_ = false;
};

}  // namespace Vorn
