// RegisterRopeComponents: the module's component names and its place in the physics step.
#include "engine/rope/rope_registration.h"

#include "engine/core/component_registry.h"
#include "engine/physics/physics_registration.h"
#include "engine/rope/rope.h"
#include "engine/rope/rope_attachment.h"
#include "engine/rope/rope_collider.h"
#include "engine/rope/rope_renderer.h"
#include "engine/rope/rope_world.h"

namespace engine {

void RegisterRopeComponents() {
  RegisterPhysicsComponents();
  ComponentRegistry::Register<Rope>("Rope");
  ComponentRegistry::Register<RopeAttachment>("RopeAttachment");
  ComponentRegistry::Register<RopeCollider>("RopeCollider");
  ComponentRegistry::Register<RopeRenderer>("RopeRenderer");
  RopeWorld::Install();
}

}  // namespace engine
