// The scene component of "MainGame": one stage per life of the scene, from its title to its result.
#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/task/task.h"
#include "game/flow/scene_base.h"
#include "game/stage/result_message_broker_data.h"

namespace engine {
class Camera;
}

namespace Vorn {

class CameraManager;
class StageManager;

/// On the first root object of the scene "MainGame". Fields (object paths): mainCamera,
/// cameraManager, stageManager, plus SceneBase's animator. Opening resets the model, loads the UI
/// scene beside this one, sets up the screens, the camera and the stage, and connects the
/// buttons and the stage's result message. Moving on or retrying happens at most once per life
/// of the scene: later presses (a second "next" during the fade) do nothing. Main thread only.
class MainGameScene final : public SceneBase {
 public:
  MainGameScene() { SetSceneName(SceneName::MainGame); }
  std::string TypeName() const override { return "Vorn.MainGameScene"; }
  void ReadFields(engine::FieldReader& reader) override;

  /// Advances the saved stage number, saves it and reloads the scene; once per life of the scene.
  void MoveToNextStage();
  /// Reloads the scene on the same stage without saving; once per life of the scene.
  void Retry();
  /// While taken over, the result screen's next, skip and retry do nothing here (no progress is
  /// saved, no scene changes): whoever took them over subscribes to the buttons itself.
  void SetResultButtonsTakenOver(bool takenOver) { resultButtonsTakenOver_ = takenOver; }
  bool IsResultButtonsTakenOver() const { return resultButtonsTakenOver_; }
  /// True from the first move on or retry until the scene goes.
  bool IsLeaving() const { return leaving_; }
  /// The opening has finished and the reactions are subscribed.
  bool IsReady() const { return ready_; }

  engine::Camera* mainCamera() const { return mainCamera_.Get(); }
  CameraManager* cameraManager() const { return cameraManager_.Get(); }
  StageManager* stageManager() const { return stageManager_.Get(); }

 protected:
  engine::task::Task<> LoadResources() override;
  void OnShowAnimationCompleted() override {}

 private:
  void Subscribe();
  void OnResult(const ResultMessageBrokerData& result);
  /// Puts the camera where the whole stage shows in the room the title leaves (every late frame
  /// on the title; the start button puts it back on the stage's own view).
  void FrameForTitle();
  void SkipByRewardVideo();

  engine::Ref<engine::Camera> mainCamera_;
  engine::Ref<CameraManager> cameraManager_;
  engine::Ref<StageManager> stageManager_;
  bool leaving_ = false;
  bool ready_ = false;
  bool resultButtonsTakenOver_ = false;
};

}  // namespace Vorn
