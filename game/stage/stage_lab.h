// The stage sandbox: plays one stage without the screens, for laying ropes by hand.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/task/task.h"

namespace engine {
class TextRenderer;
}

namespace Vorn {

class CameraManager;
class StageManager;

/// The root component of the scene "StageLab" (`vorn --scene StageLab`). It plays the stage
/// template named by SetRequestedStage, else by $VORN_STAGE when that names a master stage,
/// else by its field `stage` ("Stage001"), without the title, ads or the progress record. It
/// stands in for the main game scene's result handling (first result wins, zoom to the goal on a
/// win, the goal's failure animation on a loss) and draws buttons: Start, Reset, Retry, Next
/// (keys space or return, R, T, N).
/// Fields: stageManager, cameraManager (object paths), stage. Main thread only.
class StageLab final : public engine::Component {
 public:
  static constexpr const char* kSceneName = "StageLab";
  std::string TypeName() const override { return "Vorn.StageLab"; }
  void ReadFields(engine::FieldReader& reader) override;

  /// The stage the next StageLab load plays ("" = the default rules above).
  static void SetRequestedStage(std::string resourceName);
  /// True once the stage is built and the model is in game.
  bool IsReady() const { return ready_; }
  /// The stage being played.
  const std::string& stageName() const { return stageName_; }
  /// The result seen first: 0 none yet, 1 won, -1 lost.
  int result() const { return result_; }
  StageManager* stageManager() const { return stageManager_.Get(); }

  /// The buttons' actions (also what the key-less window offers).
  void PressStart();
  void PressReset();
  void PressRetry();
  void PressNext();

 protected:
  void Start() override;

 private:
  struct Button;
  engine::task::Task<> Run();
  void AddButton(const std::string& label, std::function<void()> action);
  void Tick();
  void UpdateStatus();
  std::string ChooseStageName() const;

  engine::Ref<StageManager> stageManager_;
  engine::Ref<CameraManager> cameraManager_;
  std::string defaultStage_ = "Stage001";
  std::string stageName_;
  std::vector<std::shared_ptr<Button>> buttons_;
  engine::Ref<engine::TextRenderer> status_;
  bool ready_ = false;
  int result_ = 0;
};

}  // namespace Vorn
