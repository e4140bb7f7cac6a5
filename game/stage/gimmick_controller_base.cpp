// GimmickControllerBase: the hang-then-drop switch.
#include "game/stage/gimmick_controller_base.h"

#include "engine/core/field_reader.h"
#include "engine/physics/body.h"
#include "engine/rope/rope_collider.h"

namespace Vorn {

void GimmickControllerBase::ReadFields(engine::FieldReader& reader) {
  if (auto* b = reader.Ref<engine::Body>("rigidbody")) rigidbody_ = b->GetRef<engine::Body>();
  if (auto* r = reader.Ref<engine::RopeCollider>("ropeCollider")) ropeCollider_ = r->GetRef<engine::RopeCollider>();
}

void GimmickControllerBase::Initialize() {
  if (auto* b = rigidbody_.Get()) {
    b->SetUseGravity(false);
    b->SetVelocity({0, 0, 0});
  }
  if (auto* r = ropeCollider_.Get()) r->SetEnabled(false);
  OnInitialized();
}

void GimmickControllerBase::StartGame() {
  if (auto* b = rigidbody_.Get()) {
    b->SetUseGravity(true);
    b->WakeUp();
  }
  if (auto* r = ropeCollider_.Get()) r->SetEnabled(true);
}

}  // namespace Vorn
