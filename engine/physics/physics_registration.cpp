// RegisterPhysicsComponents: the module's component names and its frame hook.
#include "engine/physics/physics_registration.h"

#include "engine/core/component_registry.h"
#include "engine/physics/body.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/polygon_collider.h"

namespace engine {

void RegisterPhysicsComponents() {
  ComponentRegistry::Register<Body>("Body");
  ComponentRegistry::Register<BoxCollider>("BoxCollider");
  ComponentRegistry::Register<CircleCollider>("CircleCollider");
  ComponentRegistry::Register<CapsuleCollider>("CapsuleCollider");
  ComponentRegistry::Register<PolygonCollider>("PolygonCollider");
  PhysicsWorld::InstallFrameHook();
}

}  // namespace engine
