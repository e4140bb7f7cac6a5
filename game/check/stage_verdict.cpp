// StageVerdict::Reasons: the rules a stage must meet to pass.
#include "game/check/stage_verdict.h"

namespace Vorn {

std::vector<std::string> StageVerdict::Reasons() const {
  std::vector<std::string> reasons = problems;
  for (const StageRunVerdict& v : runs) {
    const std::string label = v.run.Label(solution);
    if (v.run.MustWin() && v.ropesLaid < static_cast<int>(v.run.ropes.size()))
      reasons.push_back(label + ": only " + std::to_string(v.ropesLaid) + " of " + std::to_string(v.run.ropes.size()) +
                        " ropes could be laid");
    if (!v.decided)
      reasons.push_back(label + ": the run was not decided");
    else if (v.run.MustWin() && !v.won)
      reasons.push_back(label + ": lost");
    else if (!v.run.MustWin() && v.won)
      reasons.push_back(v.run.kind == StageRunKind::NoRope ? "won with no rope" : label + ": won");
    for (const std::string& e : v.errors) reasons.push_back(label + ": error: " + e);
  }
  return reasons;
}

}  // namespace Vorn
