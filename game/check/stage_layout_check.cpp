// CheckStageLayout over the stage's own components.
#include "game/check/stage_layout_check.h"

#include <cstdio>
#include <map>
#include <optional>

#include "engine/core/game_object.h"
#include "game/stage/pin_controller.h"
#include "game/stage/stage_controller.h"
#include "game/stage/stage_scenery.h"
#include "game/stage/stage_views.h"
#include "game/stage/stage_solution.h"

namespace Vorn {

namespace {

std::string Short(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

}  // namespace

std::vector<CheckRope> RecordedSolution(const StageController& stage) {
  const StageSolution* solution = stage.GetGameObject().GetComponent<StageSolution>();
  if (!solution) return {};
  return solution->Ropes();
}

std::vector<std::string> CheckStageLayout(const StageController& stage) {
  std::vector<std::string> problems;
  if (!stage.PlayerStartPointTr()) problems.push_back("the stage has no start point");
  if (!stage.goalController()) problems.push_back("the stage has no goal");
  std::map<std::string, int> pins;
  for (const PinController* p : stage.pinList()) ++pins[p->GetGameObject().Name()];
  if (pins.empty()) problems.push_back("the stage has no pins");
  for (const auto& [name, count] : pins)
    if (count > 1) problems.push_back(std::to_string(count) + " pins are named '" + name + "'");
  // A strength below 1 tears under the character's own weight, so a solution could only win
  // through the way the rope happens to settle.
  const auto& strengths = stage.GetRopeStrengthAsset().strengthInfoList();
  if (strengths.empty()) problems.push_back("the rope-strength table is empty (every rope would have strength 0)");
  for (size_t i = 0; i < strengths.size(); ++i)
    if (strengths[i].Strength < 1.0f)
      problems.push_back("rope-strength row " + std::to_string(i + 1) + " has strength " +
                         Short(strengths[i].Strength) + ", below 1");
  // Bare sky where the ground ends, at the first view or the goal zoom, on any screen shape.
  std::vector<WorldBox> drawn;
  if (const auto* scenery = stage.GetGameObject().GetComponentInChildren<StageScenery>()) {
    const glm::vec2 origin(scenery->GetTransform().Position());
    for (WorldBox b : StageScenery::DrawnBoxes(scenery->pieces())) drawn.push_back({b.min + origin, b.max + origin});
  }
  std::optional<glm::vec2> goal;
  if (const engine::Transform* g = stage.GoalTr()) goal = glm::vec2(g->Position());
  for (std::string& line : SceneryViewProblems(drawn, goal)) problems.push_back(std::move(line));

  if (!stage.GetGameObject().GetComponent<StageSolution>()) {
    problems.push_back("the stage has no recorded solution (Vorn.StageSolution)");
    return problems;
  }
  const std::vector<CheckRope> ropes = RecordedSolution(stage);
  if (ropes.empty()) problems.push_back("the recorded solution has no ropes");
  for (size_t i = 0; i < ropes.size(); ++i) {
    const std::string which =
        "solution rope " + std::to_string(i + 1) + " (" + ropes[i].first + "-" + ropes[i].second + ")";
    for (const std::string* end : {&ropes[i].first, &ropes[i].second})
      if (!pins.count(*end)) problems.push_back(which + " names no pin of the stage: '" + *end + "'");
    if (ropes[i].first == ropes[i].second) problems.push_back(which + " joins a pin to itself");
  }
  return problems;
}

}  // namespace Vorn
