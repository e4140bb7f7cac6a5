// The stage of the main game scene: loading it, placing the character, and laying ropes by touch.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/rx/disposable.h"
#include "engine/rx/observable.h"
#include "engine/rx/subject.h"
#include "engine/task/task.h"
#include "game/stage/resource_command.h"
#include "game/stage/stage_controller.h"
#include "game/stage/stage_haptic.h"

namespace engine {
class Camera;
class Collider;
class Template;
class Transform;
}  // namespace engine

namespace Vorn {

class PlayerController;
class PinController;
class RopeController;
class StageController;
class StageUi;

/// Fields: mainCamera, stageHolderTr, ropesTr, deadAreaCollider, fingerForAdMovieTr (object
/// paths), playerTemplate, ropeHolderTemplate, ropeTemplate (resource template names),
/// stageResourceName (optional: play this stage template and leave the progress record alone).
/// Main thread only.
class StageManager final : public engine::Component {
 public:
  /// A fixed rope: the pin it was dragged from and the pin it was dropped on.
  struct TightenedRopeInfo {
    int32_t StartPinId = 0;
    int32_t EndPinId = 0;
  };
  /// The camera ray's longest reach, world units.
  static constexpr float kRayLength = 100.0f;
  /// A vibration tick while dragging needs the remaining length to move more than this.
  static constexpr float kHapticStep = 0.09f;

  std::string TypeName() const override { return "Vorn.StageManager"; }
  void ReadFields(engine::FieldReader& reader) override;

  /// Builds the stage: chooses it (the override, the template in memory, or the saved stage
  /// number through the master), loads and places it, sets the rope budget, places the
  /// character and subscribes the interaction, the haptics and the dead area. Never fails: a
  /// stage that cannot be loaded is logged and the next master stage that loads is played.
  engine::task::Task<> Initialize();
  /// The run: gimmicks, character, a dangling rope removed, every rope made tearable by its
  /// length. A stage without a start point or a goal is lost at once.
  void StartPlayer();
  /// Removes every rope and gives the budget back.
  void Reset();
  /// The goal's failure animation.
  void PlayFailedAnimation();
  /// The placed stage's goal; null without one.
  engine::Transform* GoalTr() const;

  /// Plays the named stage template ("Stage001") instead of the saved stage; empty clears it.
  void SetStageOverride(std::string resourceName) { stageResourceName_ = std::move(resourceName); }
  /// Plays a template held in memory (editor, checker); null clears it. Wins over the name.
  void SetStageTemplate(std::shared_ptr<const engine::Template> stage) { stageTemplate_ = std::move(stage); }
  /// The in-game screen's hooks (may be null).
  void SetUi(std::shared_ptr<StageUi> ui) { ui_ = std::move(ui); }

  /// The vibrations the stage asks for, as they happen.
  engine::rx::Observable<StageHaptic> OnHapticAsObservable() const { return haptic_.AsObservable(); }

  StageController* stageController() const { return stageController_.Get(); }
  PlayerController* playerController() const { return playerController_.Get(); }
  RopeController* expandingRope() const { return expandingRope_.Get(); }
  /// A pin's own reach into the scenery it is set in: the way between two pins may run inside
  /// solid scenery this near either pin (pins sit just inside a ledge's edge) ...
  static constexpr float kSceneryClearance = 0.6f;
  /// ... and elsewhere no deeper than this under its outline (a rope along a ground's top, its
  /// pins 0.08 below it); deeper is a rope through a wall, which is not tied: pulled taut, it
  /// would rest inside the wall.
  static constexpr float kMaxDepthInsideScenery = 0.25f;
  /// True while the rope being laid hangs because it was let go over a pin it would reach only
  /// through scenery (the rope and its label show the warning colour until it is dragged on).
  bool IsRopeBlockedByScenery() const { return ropeBlocked_; }
  const std::vector<TightenedRopeInfo>& tightenedRopeList() const { return tightenedRopeList_; }
  engine::Transform* ropesTr() const { return ropesTr_.Get(); }
  engine::Camera* mainCamera() const { return mainCamera_.Get(); }
  /// The name of the stage template being played ("" before one loaded).
  const std::string& loadedStageName() const { return loadedStageName_; }
  /// The stage was drawn at random (past the last master stage).
  bool isRandomStage() const { return isRandomStage_; }
  /// The pin under a screen point as the touch ray sees it (triggers ignored, the collider
  /// nearest the camera first); null when the point hits no pin.
  PinController* PinAtScreenPoint(glm::vec2 screen) const;
  /// A screen point on the stage plane z = 0.
  glm::vec3 ScreenToStagePoint(glm::vec2 screen) const;

 private:
  engine::task::Task<std::shared_ptr<const engine::Template>> LoadChosenStage();
  engine::task::Task<std::shared_ptr<const engine::Template>> TryLoad(const std::string& resourceName);
  void Build(const engine::Template& stage);
  void Interaction();
  void WaitToAttachRope();
  void AttachingRope();
  /// The rope and its label in the warning look while the finger is past the single-rope limit.
  void ShowRopeAtLimit(RopeController& rope, bool atLimit);
  /// Ties the dragged rope to the pin under the last touch when the rules allow; false leaves it.
  bool TryFixRope(RopeController& rope, engine::Transform& startPin);
  /// True when the straight way between two pins (world) runs through solid scenery.
  bool RunsThroughScenery(glm::vec3 a, glm::vec3 b) const;
  void DebugFingerMarker();

  engine::Ref<engine::Camera> mainCamera_;
  engine::Ref<engine::Transform> stageHolderTr_;
  engine::Ref<engine::Transform> ropesTr_;
  engine::Ref<engine::Collider> deadAreaCollider_;
  engine::Ref<engine::Transform> fingerForAdMovieTr_;
  std::shared_ptr<const engine::Template> playerTemplate_;
  std::shared_ptr<const engine::Template> ropeHolderTemplate_;
  std::shared_ptr<const engine::Template> ropeTemplate_;
  std::string stageResourceName_;
  std::shared_ptr<const engine::Template> stageTemplate_;
  std::shared_ptr<StageUi> ui_;

  std::optional<ResourceCommand<StageController>> stageCommand_;
  engine::Ref<StageController> stageController_;
  engine::Ref<PlayerController> playerController_;
  engine::Ref<RopeController> expandingRope_;
  engine::Ref<engine::Transform> startPinTr_;
  int32_t startPinId_ = 0;
  bool ropeBlocked_ = false;
  bool labelAtLimit_ = false;
  glm::vec3 touchedPos_{0.0f};
  std::vector<TightenedRopeInfo> tightenedRopeList_;
  std::vector<engine::rx::Disposable> subscriptions_;
  engine::rx::Subject<StageHaptic> haptic_;
  std::string loadedStageName_;
  bool isRandomStage_ = false;
  int ropeCount_ = 0;
};

}  // namespace Vorn
