// SpawnRopeAtPin: the one way the stage and the rope test scene make a rope.
#include "game/stage/rope_spawn.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/template.h"
#include "game/stage/rope_controller.h"
#include "game/stage/rope_holder_controller.h"

namespace Vorn {

// Builds a rope in two stages, the holder first and then the rope under the holder's solver
// transform, and checks after each stage that the expected component is there. The holder is moved
// to the pin before the rope is instantiated, so the rope is created under a parent already in
// place.
RopeController* SpawnRopeAtPin(const engine::Template& holderTemplate, const engine::Template& ropeTemplate,
                               engine::Transform& parent, engine::Transform& pin, int colorIndex,
                               std::string_view owner) {
  engine::GameObject* holderGo = engine::Instantiate(holderTemplate, &parent, false);
  auto* holder = holderGo ? holderGo->GetComponent<RopeHolderController>() : nullptr;
  if (!holder) {
    engine::Log::Error(std::string(owner) + ": the rope holder template has no Vorn.RopeHolderController");
    // The object may exist and lack only the component; without this a stray holder would stay
    // under parent.
    if (holderGo) engine::Destroy(holderGo);
    return nullptr;
  }
  holderGo->GetTransform().SetPosition(pin.Position());
  engine::GameObject* ropeGo = engine::Instantiate(ropeTemplate, holder->SolverTr(), false);
  auto* rope = ropeGo ? ropeGo->GetComponent<RopeController>() : nullptr;
  if (!rope) {
    engine::Log::Error(std::string(owner) + ": the rope template has no Vorn.RopeController");
    engine::Destroy(holderGo);
    return nullptr;
  }
  rope->SetColorIndex(colorIndex);
  rope->Initialize(&pin);
  return rope;
}

}  // namespace Vorn
