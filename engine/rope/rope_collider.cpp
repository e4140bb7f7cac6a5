// RopeCollider: enlists a collider with the rope simulation while enabled.
#include "engine/rope/rope_collider.h"

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/rope/detail/rope_system.h"

namespace engine {

RopeCollider::~RopeCollider() { detail::RopeSystem::Get().RemoveCollider(this); }

void RopeCollider::ReadFields(FieldReader& reader) {
  if (reader.Has("collider")) {
    if (Collider* c = reader.Ref<Collider>("collider")) SetCollider(c);
  }
}

Collider* RopeCollider::GetCollider() const {
  if (explicit_) return collider_.Get();
  return GetGameObject().GetComponent<Collider>();
}

void RopeCollider::SetCollider(Collider* collider) {
  collider_ = collider ? collider->GetRef<Collider>() : Ref<Collider>();
  explicit_ = collider != nullptr;
}

void RopeCollider::OnEnable() { detail::RopeSystem::Get().AddCollider(this); }
void RopeCollider::OnDisable() { detail::RopeSystem::Get().RemoveCollider(this); }

}  // namespace engine
