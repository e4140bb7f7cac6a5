// Component base: enable flag and helpers.
#include "engine/core/component.h"

#include "engine/core/detail/object_lifecycle.h"
#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"

namespace engine {

Component::~Component() = default;

Transform& Component::GetTransform() const { return gameObject_->GetTransform(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!gameObject_ || gameObject_->constructing_ || !gameObject_->IsActiveInHierarchy()) return;
  if (enabled)
    ObjectLifecycle::Activate(*this);
  else
    ObjectLifecycle::Deactivate(*this);
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && !IsDestroying() && gameObject_ && gameObject_->IsActiveInHierarchy();
}

bool Component::IsDestroying() const { return destroying_ || (gameObject_ && gameObject_->IsDestroying()); }

void Component::ReadFields(FieldReader&) {}

}  // namespace engine
