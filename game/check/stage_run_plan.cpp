// PlanStageRuns and the run kinds' texts.
#include "game/check/stage_run_plan.h"

#include "engine/core/enum_text.h"

namespace Vorn {
namespace {

constexpr auto kKindNames = engine::MakeEnumText<StageRunKind>({
    {StageRunKind::Solution, "solution"},
    {StageRunKind::NoRope, "no-rope"},
    {StageRunKind::WithoutRope, "without-rope"},
});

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

// The texts are literals, so each view ends in a NUL.
const char* ToString(StageRunKind kind) { return kKindNames.Text(kind, "?").data(); }

bool ParseStageRunKind(const std::string& text, StageRunKind* kind) {
  const std::optional<StageRunKind> parsed = kKindNames.Parse(text);
  if (parsed) *kind = *parsed;
  return parsed.has_value();
}

}  // namespace Vorn
