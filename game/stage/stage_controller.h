// The root of a stage template: its numbers and the preparation of its pins, gimmicks and goal.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/stage/rope_strength_asset.h"

namespace Vorn {

class PinController;
class GimmickControllerBase;
class GoalController;

/// The most pins and gimmicks a stage may hold (the stages use at most 9 and 2): a stage above
/// either is refused with an error naming the limit, so its rope and physics work stays bounded.
inline constexpr int kMaxStagePins = 200;
inline constexpr int kMaxStageGimmicks = 50;

/// Fields: playerStartPointTr, pinsTr, gimmicksTr (object paths), maxRopeLength (20),
/// maxRopeLengthAtOnce (9), charaMass (0.5), ropeStrengthAsset ([{lengthThreshold, strength}]).
/// Main thread only.
class StageController final : public engine::Component {
 public:
  std::string TypeName() const override { return "Vorn.StageController"; }
  void ReadFields(engine::FieldReader& reader) override;

  /// Once, right after the stage is placed: clears the start point's children, numbers the pins
  /// from 1 in child order, prepares the gimmicks and arms the first goal. A missing start point
  /// or goal writes its error line (without a start point nothing else is prepared).
  void Initialize();
  /// Starts every gimmick, in order.
  void StartGame();
  /// The goal's failure animation (nothing without a goal).
  void PlayFailedAnimation();

  engine::Transform* PlayerStartPointTr() const { return playerStartPointTr_.Get(); }
  float MAXRopeLength() const { return maxRopeLength_; }
  float MAXRopeLengthAtOnce() const { return maxRopeLengthAtOnce_; }
  const RopeStrengthAsset& GetRopeStrengthAsset() const { return ropeStrengthAsset_; }
  float CharaMass() const { return charaMass_; }
  /// The goal's transform once initialised; null without a goal.
  engine::Transform* GoalTr() const { return goalTr_.Get(); }
  GoalController* goalController() const { return goal_.Get(); }
  /// Pins in child order, numbered 1, 2, ...
  std::vector<PinController*> pinList() const;
  std::vector<GimmickControllerBase*> gimmickList() const;

 private:
  engine::Ref<engine::Transform> playerStartPointTr_;
  engine::Ref<engine::Transform> pinsTr_;
  engine::Ref<engine::Transform> gimmicksTr_;
  float maxRopeLength_ = 20.0f;
  float maxRopeLengthAtOnce_ = 9.0f;
  float charaMass_ = 0.5f;
  RopeStrengthAsset ropeStrengthAsset_;
  engine::Ref<engine::Transform> goalTr_;
  engine::Ref<GoalController> goal_;
  std::vector<engine::Ref<PinController>> pinList_;
  std::vector<engine::Ref<GimmickControllerBase>> gimmickList_;
};

}  // namespace Vorn
