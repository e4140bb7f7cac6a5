// RopeLoadsOf: each rope's load and the tension that tears it.
#include "game/editor/rope_load_readout.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/rope/rope.h"
#include "game/stage/rope_controller.h"
#include "game/stage/stage_controller.h"
#include "game/stage/stage_manager.h"

namespace Vorn {

std::vector<RopeLoad> RopeLoadsOf(const StageManager& manager) {
  std::vector<RopeLoad> out;
  engine::Transform* ropes = manager.ropesTr();
  StageController* stage = manager.stageController();
  if (!ropes) return out;
  for (RopeController* rc : ropes->GetGameObject().GetComponentsInChildren<RopeController>(true)) {
    engine::Rope* r = rc->rope();
    if (!r || rc->IsDestroying()) continue;
    RopeLoad l;
    const std::vector<glm::vec3> path = r->PathControlPoints();
    if (!path.empty()) l.at = glm::vec2(path[path.size() / 2]);
    l.load = r->MaxTension();
    l.armed = r->IsTearingEnabled();
    l.torn = r->IsTorn();
    // Armed, or already given its multiplier by the run (it waits to calm down): the rope's own.
    const bool runStarted = l.armed || l.torn;
    if (runStarted || !stage)
      l.threshold = r->TearThreshold();
    else
      l.threshold = r->Settings().tearResistance * rc->Length() *
                    stage->GetRopeStrengthAsset().GetStrengthFromLength(rc->Length());
    out.push_back(l);
  }
  return out;
}

float RopeLoadFraction(const RopeLoad& rope) {
  if (rope.threshold <= 0.0f) return 1.0f;
  return std::clamp(rope.load / rope.threshold, 0.0f, 1.0f);
}

}  // namespace Vorn
