// Making a new rope at a pin: its holder and the rope under it, from the stage's two templates.
#pragma once

#include <string_view>

namespace engine {
class Template;
class Transform;
}  // namespace engine

namespace Vorn {

class RopeController;

/// Instantiates `holderTemplate` under `parent` at the pin's position and `ropeTemplate` in the
/// holder's solver, gives the rope colour `colorIndex` and starts it at `pin`. Null (an error line
/// naming `owner`, nothing left behind) when either template lacks its component. Main thread only.
RopeController* SpawnRopeAtPin(const engine::Template& holderTemplate, const engine::Template& ropeTemplate,
                               engine::Transform& parent, engine::Transform& pin, int colorIndex,
                               std::string_view owner);

}  // namespace Vorn
