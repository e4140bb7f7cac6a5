// ApplyStageLayerCollision: one place for the stage's layer matrix.
#include "game/stage/stage_layers.h"

#include "engine/physics/physics_world.h"

namespace Vorn {

void ApplyStageLayerCollision() { engine::PhysicsWorld::SetLayerCollision(kPinLayer, kPlayerLayer, false); }

}  // namespace Vorn
