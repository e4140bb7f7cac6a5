// PlanStageRuns and the run kinds' texts.
#include "game/check/stage_run_plan.h"

#include <array>

namespace Vorn {
namespace {

constexpr std::array<std::pair<StageRunKind, const char*>, 3> kKindNames = {{
    {StageRunKind::Solution, "solution"},
    {StageRunKind::NoRope, "no-rope"},
    {StageRunKind::WithoutRope, "without-rope"},
}};

}  // namespace

std::string StageRun::Label(const std::vector<CheckRope>& solution) const {
  switch (kind) {
    case StageRunKind::Solution:
      return "solution";
    case StageRunKind::NoRope:
      return "no rope";
    case StageRunKind::WithoutRope:
      break;
  }
  if (leftOut >= 0 && static_cast<size_t>(leftOut) < solution.size())
    return "without " + solution[static_cast<size_t>(leftOut)].first + "-" +
           solution[static_cast<size_t>(leftOut)].second;
  return "without rope " + std::to_string(leftOut + 1);
}

std::vector<StageRun> PlanStageRuns(const std::vector<CheckRope>& solution) {
  std::vector<StageRun> runs;
  if (!solution.empty()) runs.push_back({StageRunKind::Solution, -1, solution});
  runs.push_back({StageRunKind::NoRope, -1, {}});
  if (solution.size() > 1) {
    for (size_t i = 0; i < solution.size(); ++i) {
      StageRun run{StageRunKind::WithoutRope, static_cast<int>(i), solution};
      run.ropes.erase(run.ropes.begin() + static_cast<std::ptrdiff_t>(i));
      runs.push_back(std::move(run));
    }
  }
  return runs;
}

const char* ToString(StageRunKind kind) {
  for (const auto& [k, name] : kKindNames)
    if (k == kind) return name;
  return "?";
}

bool ParseStageRunKind(const std::string& text, StageRunKind* kind) {
  for (const auto& [k, name] : kKindNames)
    if (text == name) {
      *kind = k;
      return true;
    }
  return false;
}

}  // namespace Vorn
