// MainGameUiScene: the three screens in turn and the two-finger gate on the UI.
#include "game/flow/main_game_ui_scene.h"

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/rx/object_streams.h"
#include "engine/ui/event_system.h"
#include "framework/input/input_manager.h"
#include "game/ui/in_game_ui.h"
#include "game/ui/result_ui.h"
#include "game/ui/title_ui.h"

namespace Vorn {

void MainGameUiScene::ReadFields(engine::FieldReader& reader) {
  uiCamera_ = reader.Handle<engine::Camera>("uiCamera");
  titleUi_ = reader.Handle<TitleUi>("titleUi");
  inGameUi_ = reader.Handle<InGameUi>("inGameUi");
  resultUi_ = reader.Handle<ResultUi>("resultUi");
  if (engine::GameObject* o = reader.Object("bannerAreaObj")) bannerAreaObj_ = o->GetRef();
}

void MainGameUiScene::Initialize(engine::Camera* mainCamera) {
  mainCamera_ = mainCamera ? mainCamera->GetRef<engine::Camera>() : engine::Ref<engine::Camera>();
  if (TitleUi* t = titleUi_.Get()) {
    t->Initialize();
    t->Show();
  }
  if (InGameUi* u = inGameUi_.Get()) u->Hide();
  if (ResultUi* r = resultUi_.Get()) r->Hide();
  if (gating_) return;
  gating_ = true;
  engine::rx::LateUpdateAsObservable(*this)
      .Subscribe([] { engine::EventSystem::SetEnabled(!KQ::InputManager::IsMultiTap()); })
      .AddTo(*this);
}

void MainGameUiScene::SwitchToInGame() {
  if (TitleUi* t = titleUi_.Get()) t->Hide();
  if (InGameUi* u = inGameUi_.Get()) {
    u->Initialize();
    u->SetCamera(mainCamera_.Get(), uiCamera_.Get());
    u->Show();
  }
}

void MainGameUiScene::SwitchToResult(bool isSuccess, FailureCause cause) {
  if (InGameUi* u = inGameUi_.Get()) u->Hide();
  if (ResultUi* r = resultUi_.Get()) {
    r->Initialize(isSuccess, cause);
    r->Show();
  }
}

void MainGameUiScene::SetBannerAreaActive(bool isActive) {
  if (engine::GameObject* o = bannerAreaObj_.Get()) o->SetActive(isActive);
}

void MainGameUiScene::OnDestroy() {
  SingletonComponent::OnDestroy();
  // The gate must not outlive the screens: the next scene's UI starts open.
  if (gating_) engine::EventSystem::SetEnabled(true);
}

}  // namespace Vorn
