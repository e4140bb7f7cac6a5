// PinController: numbering and the pin's collider.
#include "game/stage/pin_controller.h"

#include "engine/core/field_reader.h"
#include "engine/physics/collider.h"

namespace Vorn {

void PinController::ReadFields(engine::FieldReader& reader) {
  if (auto* c = reader.Ref<engine::Collider>("collider")) collider_ = c->GetRef<engine::Collider>();
}

void PinController::Initialize(int32_t id) {
  id_ = id;
  tr_ = GetTransform().GetRef<engine::Transform>();
}

engine::Collider* PinController::collider() const {
  if (auto* c = collider_.Get()) return c;
  return GetGameObject().GetComponent<engine::Collider>();
}

}  // namespace Vorn
