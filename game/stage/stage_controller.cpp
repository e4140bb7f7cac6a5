// StageController: preparing a placed stage.
#include "game/stage/stage_controller.h"

#include "engine/core/field_reader.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "game/stage/gimmick_controller_base.h"
#include "game/stage/goal_controller.h"
#include "game/stage/pin_controller.h"

namespace Vorn {

namespace {
engine::Ref<engine::Transform> TransformRef(engine::FieldReader& reader, const char* field) {
  engine::GameObject* go = reader.Object(field);
  return go ? go->GetTransform().GetRef<engine::Transform>() : engine::Ref<engine::Transform>();
}

// A group with more children than a stage may have refuses the stage.
void CheckCount(engine::FieldReader& reader, const char* field, engine::Transform* group, int limit, const char* what) {
  if (group && group->ChildCount() > limit)
    reader.Fail(field, "holds " + std::to_string(group->ChildCount()) + " objects; a stage has at most " +
                           std::to_string(limit) + " " + what);
}

float PositiveFloat(engine::FieldReader& reader, const char* field, float def) {
  const float v = reader.Float(field, def);
  if (v > 0.0f) return v;
  reader.Fail(field, "must be > 0");
  return def;
}
}  // namespace

void StageController::ReadFields(engine::FieldReader& reader) {
  playerStartPointTr_ = TransformRef(reader, "playerStartPointTr");
  pinsTr_ = TransformRef(reader, "pinsTr");
  gimmicksTr_ = TransformRef(reader, "gimmicksTr");
  CheckCount(reader, "pinsTr", pinsTr_.Get(), kMaxStagePins, "pins");
  CheckCount(reader, "gimmicksTr", gimmicksTr_.Get(), kMaxStageGimmicks, "gimmicks");
  maxRopeLength_ = PositiveFloat(reader, "maxRopeLength", maxRopeLength_);
  maxRopeLengthAtOnce_ = PositiveFloat(reader, "maxRopeLengthAtOnce", maxRopeLengthAtOnce_);
  charaMass_ = PositiveFloat(reader, "charaMass", charaMass_);
  ropeStrengthAsset_ = RopeStrengthAsset::Read(reader, "ropeStrengthAsset");
}

void StageController::Initialize() {
  engine::Transform* start = playerStartPointTr_.Get();
  if (!start) {
    engine::Log::Error("■PlayerStartPointがない、もしくは正しく設定されていません！■");
    return;
  }
  for (engine::Transform* child : std::vector<engine::Transform*>(start->Children()))
    engine::Destroy(&child->GetGameObject());

  pinList_.clear();
  if (engine::Transform* pins = pinsTr_.Get()) {
    int32_t id = 1;
    for (engine::Transform* child : pins->Children())
      if (auto* pin = child->GetGameObject().GetComponent<PinController>()) {
        pin->Initialize(id++);
        pinList_.push_back(pin->GetRef<PinController>());
      }
  }
  gimmickList_.clear();
  if (engine::Transform* gimmicks = gimmicksTr_.Get()) {
    for (engine::Transform* child : gimmicks->Children())
      if (auto* g = child->GetGameObject().GetComponent<GimmickControllerBase>()) {
        g->Initialize();
        gimmickList_.push_back(g->GetRef<GimmickControllerBase>());
      }
  }
  if (auto* goal = GetGameObject().GetComponentInChildren<GoalController>()) {
    goal->Initialize();
    goal_ = goal->GetRef<GoalController>();
    goalTr_ = goal->GetTransform().GetRef<engine::Transform>();
  } else {
    engine::Log::Error("■Goalがありません！■");
  }
}

void StageController::StartGame() {
  for (auto& g : gimmickList_)
    if (auto* gimmick = g.Get()) gimmick->StartGame();
}

void StageController::PlayFailedAnimation() {
  if (auto* goal = goal_.Get()) goal->PlayFailedAnimation();
}

std::vector<PinController*> StageController::pinList() const {
  std::vector<PinController*> out;
  for (auto& p : pinList_)
    if (auto* pin = p.Get()) out.push_back(pin);
  return out;
}

std::vector<GimmickControllerBase*> StageController::gimmickList() const {
  std::vector<GimmickControllerBase*> out;
  for (auto& g : gimmickList_)
    if (auto* gimmick = g.Get()) out.push_back(gimmick);
  return out;
}

}  // namespace Vorn
