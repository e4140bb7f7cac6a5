// MainGameScene: the opening steps, the reactions to the screens and the stage, moving on.
#include "game/flow/main_game_scene.h"

#include "engine/core/errors.h"
#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/rx/object_streams.h"
#include "engine/rx/message_broker.h"
#include "game/ads/ad_network_manager.h"
#include "game/ads/progress_analytics_event_data.h"
#include "game/ads/progress_analytics_manager.h"
#include "game/flow/detail/load_scene_task.h"
#include "game/flow/game_manager.h"
#include "game/model/main_game_model.h"
#include "game/flow/main_game_ui_scene.h"
#include "game/flow/sequence_manager.h"
#include "game/services/uni_vibration.h"
#include "game/stage/camera_manager.h"
#include "game/stage/result_message_broker_data.h"
#include "game/stage/player_controller.h"
#include "game/stage/stage_controller.h"
#include "game/stage/stage_manager.h"
#include "game/stage/stage_views.h"
#include "game/ui/in_game_ui.h"
#include "game/ui/result_ui.h"
#include "game/ui/title_ui.h"

namespace Vorn {

namespace {

UserSaveData& Save() { return GameManager::Instance().GetUserSaveData(); }

}  // namespace

void MainGameScene::ReadFields(engine::FieldReader& reader) {
  SceneBase::ReadFields(reader);
  mainCamera_ = reader.Handle<engine::Camera>("mainCamera");
  cameraManager_ = reader.Handle<CameraManager>("cameraManager");
  stageManager_ = reader.Handle<StageManager>("stageManager");
}

engine::task::Task<> MainGameScene::LoadResources() {
  engine::Ref<MainGameScene> self = GetRef<MainGameScene>();
  MainGameModel::Instance().Initialize();
  co_await detail::LoadSceneAdditive(std::string(ToString(SceneName::MainGameUi)));
  if (!self) co_return;
  MainGameUiScene* ui = MainGameUiScene::Instance();
  if (!ui) throw engine::InvalidOperationError("the scene 'MainGameUi' has no Vorn.MainGameUiScene");
  ui->Initialize(mainCamera_.Get());
  if (CameraManager* cm = cameraManager_.Get()) cm->Initialize();
  StageManager* stage = stageManager_.Get();
  if (!stage) throw engine::InvalidOperationError("MainGameScene has no stage manager");
  if (InGameUi* inGame = ui->inGameUi()) stage->SetUi(inGame->StageHooks());
  co_await stage->Initialize();
  if (!self) co_return;
  Subscribe();
  ready_ = true;
}

void MainGameScene::Subscribe() {
  MainGameUiScene* ui = MainGameUiScene::Instance();
  engine::Ref<MainGameScene> self = GetRef<MainGameScene>();
  engine::GameObject& root = GetGameObject();

  // While the title shows, the camera keeps the stage clear of the title's texts and button.
  engine::rx::LateUpdateAsObservable(root)
      .Subscribe([self] {
        if (MainGameScene* scene = self.Get(); scene && MainGameModel::Instance().IsTitle()) scene->FrameForTitle();
      })
      .AddTo(root);

  if (TitleUi* title = ui->titleUi())
    title->OnStartButtonClickAsObservable()
        .Subscribe([self] {
          MainGameModel& model = MainGameModel::Instance();
          if (!model.IsTitle()) return;
          model.SetGameState(GameState::InGame);
          // Back on the stage's own view at once, before the first rope can be touched.
          if (MainGameScene* scene = self.Get())
            if (CameraManager* cm = scene->cameraManager_.Get()) {
              cm->SetCameraFocus(cm->initialFocus(), cm->initialOrthoSize());
              cm->SnapToTargets();
            }
          if (MainGameUiScene* u = MainGameUiScene::Instance()) u->SwitchToInGame();
          ProgressAnalyticsManager::SendEvent(ProgressAnalyticsEventData::StageStart(), Save().StageNo());
        })
        .AddTo(root);

  if (InGameUi* inGame = ui->inGameUi()) {
    inGame->OnStartButtonClickAsObservable()
        .Subscribe([self] {
          MainGameScene* scene = self.Get();
          if (!scene || !MainGameModel::Instance().IsInGame()) return;
          if (MainGameUiScene* u = MainGameUiScene::Instance())
            if (InGameUi* screen = u->inGameUi()) screen->HideStartButton();
          if (StageManager* stage = scene->stageManager_.Get()) stage->StartPlayer();
        })
        .AddTo(root);
    inGame->OnResetButtonClickAsObservable()
        .Subscribe([self] {
          MainGameScene* scene = self.Get();
          if (!scene || MainGameModel::Instance().IsPlayerStarted()) return;
          if (StageManager* stage = scene->stageManager_.Get()) stage->Reset();
          ProgressAnalyticsManager::SendEvent(ProgressAnalyticsEventData::Reset(), std::to_string(Save().StageNo()));
        })
        .AddTo(root);
  }

  if (ResultUi* result = ui->resultUi()) {
    result->OnSuccessNextButtonClickAsObservable()
        .Subscribe([self] {
          if (MainGameScene* scene = self.Get(); scene && !scene->resultButtonsTakenOver_) scene->MoveToNextStage();
        })
        .AddTo(root);
    result->OnFailureNextButtonClickAsObservable()
        .Subscribe([self] {
          if (MainGameScene* scene = self.Get(); scene && !scene->resultButtonsTakenOver_) scene->SkipByRewardVideo();
        })
        .AddTo(root);
    result->OnRetryButtonClickAsObservable()
        .Subscribe([self] {
          if (MainGameScene* scene = self.Get(); scene && !scene->resultButtonsTakenOver_) scene->Retry();
        })
        .AddTo(root);
  }

  // The stage asks for its vibrations; the device service gives them.
  if (StageManager* stage = stageManager_.Get())
    stage->OnHapticAsObservable()
        .Subscribe([](StageHaptic haptic) {
          UniVibration::Vibrate(haptic == StageHaptic::Short ? VibrationType::Short : VibrationType::Middle);
        })
        .AddTo(root);

  engine::rx::MessageBroker::Default()
      .Receive<ResultMessageBrokerData>()
      .Subscribe([self](const ResultMessageBrokerData& message) {
        if (MainGameScene* scene = self.Get()) scene->OnResult(message);
      })
      .AddTo(root);
}

void MainGameScene::FrameForTitle() {
  CameraManager* cm = cameraManager_.Get();
  StageManager* stage = stageManager_.Get();
  MainGameUiScene* ui = MainGameUiScene::Instance();
  engine::Camera* camera = cm ? cm->mainCamera() : nullptr;
  if (!cm || !camera || !stage || !stage->stageController() || !ui || !ui->titleUi()) return;
  const engine::UiRect free = ui->titleUi()->FreeScreenRect();
  if (free.IsEmpty()) return;
  const float aspect = camera->Aspect();
  const PlayerController* player = stage->playerController();
  const WorldBox content =
      StageContentBounds(stage->stageController()->GetGameObject(), player ? &player->GetGameObject() : nullptr)
          .Grown(0.2f);
  const glm::vec2 focus(cm->initialFocus());
  const TitleFrame frame =
      TitleFraming(content, {free.min, free.max},
                   {static_cast<float>(camera->PixelWidth()), static_cast<float>(camera->PixelHeight())}, focus,
                   CameraManager::FittedOrthoSize(cm->initialOrthoSize(), aspect),
                   CameraManager::FittedOrthoSize(StageViews::kTitleMaxZoom, aspect));
  // Zooms are given for the reference shape; the frame is in this screen's.
  const float zoom = frame.halfHeight * cm->initialOrthoSize() / CameraManager::FittedOrthoSize(cm->initialOrthoSize(), aspect);
  cm->SetCameraFocus({frame.focus, cm->initialFocus().z}, zoom);
  cm->SnapToTargets();
}

void MainGameScene::OnResult(const ResultMessageBrokerData& result) {
  const bool isSuccess = result.IsSuccess;
  MainGameModel& model = MainGameModel::Instance();
  // The first result of the stage decides it; the rest (and any on the title) are dropped.
  if (!model.IsInGame()) return;
  model.SetGameState(isSuccess ? GameState::Success : GameState::Failure);
  if (MainGameUiScene* ui = MainGameUiScene::Instance()) ui->SwitchToResult(isSuccess, result.Cause);
  const int stageNo = Save().StageNo();
  StageManager* stage = stageManager_.Get();
  if (isSuccess) {
    if (CameraManager* cm = cameraManager_.Get(); cm && stage && stage->GoalTr())
      cm->SetCameraFocus(stage->GoalTr()->Position(), StageViews::kGoalZoom);
    ProgressAnalyticsManager::SendEvent(ProgressAnalyticsEventData::StageClear(), stageNo);
  } else {
    if (stage) stage->PlayFailedAnimation();
    ProgressAnalyticsManager::SendEvent(ProgressAnalyticsEventData::StageFailed(), stageNo);
  }
}

void MainGameScene::SkipByRewardVideo() {
  // A video on screen already has the move on in its callbacks.
  if (leaving_ || !MainGameModel::Instance().IsFailure() || AdNetworkManager::Instance().IsRewardShowing()) return;
  // Read before the video: with none to show its error callback moves on (and increments)
  // inside ShowRewardVideo, and the event must name the stage that was skipped.
  const int stageNo = Save().StageNo();
  engine::Ref<MainGameScene> self = GetRef<MainGameScene>();
  auto moveOn = [self] {
    if (MainGameScene* scene = self.Get()) scene->MoveToNextStage();
  };
  AdNetworkManager::Instance().ShowRewardVideo([] {}, moveOn, moveOn);
  ProgressAnalyticsManager::SendEvent(ProgressAnalyticsEventData::Skip(), std::to_string(stageNo));
}

void MainGameScene::MoveToNextStage() {
  if (leaving_) return;
  leaving_ = true;
  UserSaveData& save = Save();
  save.IncrementStageNo();
  save.Save();
  SequenceManager::Instance().ChangeScene(SceneName::MainGame, true).Forget();
}

void MainGameScene::Retry() {
  if (leaving_) return;
  leaving_ = true;
  SequenceManager::Instance().ChangeScene(SceneName::MainGame, true).Forget();
}

}  // namespace Vorn
