// What the editor shows at each rope while a stage is played: how hard it is pulled against the
// tension that tears it, so a designer can tune a ball catch by its numbers.
#pragma once

#include <glm/glm.hpp>
#include <vector>

namespace Vorn {

class StageManager;

/// One rope of a play run.
struct RopeLoad {
  glm::vec2 at{0.0f};      ///< the rope's middle particle, world units
  float load = 0.0f;       ///< engine::Rope::MaxTension(), force units
  float threshold = 0.0f;  ///< the tension that tears it (see RopeLoadsOf)
  bool armed = false;      ///< tearing is on (the run started and the rope calmed down)
  bool torn = false;
};

/// The ropes under the manager's ropesTr, in their order there. Once tearing is on the threshold
/// is the rope's own TearThreshold(); before the run it is the one the run will give it (its
/// resistance × its length × the stage's strength for that length), so the number does not jump
/// at Start. Main thread only.
std::vector<RopeLoad> RopeLoadsOf(const StageManager& manager);

/// How full a readout's bar is: load over threshold, clamped to [0, 1]; 1 without a threshold.
float RopeLoadFraction(const RopeLoad& rope);

}  // namespace Vorn
