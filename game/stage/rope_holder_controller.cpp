// RopeHolderController: where ropes go.
#include "game/stage/rope_holder_controller.h"

#include "engine/core/field_reader.h"
#include "engine/core/transform.h"

namespace Vorn {

void RopeHolderController::ReadFields(engine::FieldReader& reader) {
  if (auto* go = reader.Object("solverTr")) solverTr_ = go->GetTransform().GetRef<engine::Transform>();
}

engine::Transform* RopeHolderController::SolverTr() const {
  if (auto* t = solverTr_.Get()) return t;
  return &GetTransform();
}

}  // namespace Vorn
