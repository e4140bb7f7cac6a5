// RopeAttachment: which end, which target, and the last good place when the target fails.
#include "engine/rope/rope_attachment.h"

#include <cmath>

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

void RopeAttachment::ReadFields(FieldReader& reader) {
  std::string end = reader.String("end", "start");
  if (end == "start")
    end_ = RopeEnd::Start;
  else if (end == "end")
    end_ = RopeEnd::End;
  else
    reader.Fail("end", "expected \"start\" or \"end\", got \"" + end + "\"");
  if (GameObject* target = reader.Object("target")) SetTarget(&target->GetTransform());
}

void RopeAttachment::SetTarget(Transform* target) {
  target_ = target ? target->GetRef<Transform>() : Ref<Transform>();
  hasTarget_ = target != nullptr;
  hasLastGood_ = false;
  reportedBad_ = false;
}

std::optional<glm::vec2> RopeAttachment::ResolveTarget() {
  if (!hasTarget_) return std::nullopt;
  if (Transform* t = target_.Get()) {
    glm::vec3 p = t->Position();
    if (std::isfinite(p.x) && std::isfinite(p.y)) {
      lastGood_ = {p.x, p.y};
      hasLastGood_ = true;
    } else if (!reportedBad_) {
      reportedBad_ = true;
      Log::Error("RopeAttachment on '" + GetGameObject().Name() + "': the target '" + t->GetGameObject().Name() +
                 "' has no finite position; the rope end stays where it was");
    }
  }
  // A destroyed target leaves the end where it was last seen.
  if (hasLastGood_) return lastGood_;
  return std::nullopt;
}

}  // namespace engine
