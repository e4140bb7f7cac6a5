// The puzzle stages of the real content, one table: each is won by its recorded solution laid by
// scripted touches and lost without it, with no rope and with any one of its ropes left out; the
// tempting wrong routes are refused by the budget or end in a fall.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/body.h"
#include "engine/rope/rope.h"
#include "game/model/main_game_model.h"
#include "game/stage/gimmick_controller_base.h"
#include "game/stage/master_data_manager.h"
#include "game/stage/player_controller.h"
#include "game/stage/rope_controller.h"
#include "game/stage/stage_solution.h"
#include "stage_env.h"

namespace Vorn::stage_test {
namespace {

using Route = std::vector<std::pair<std::string, std::string>>;

struct PuzzleCase {
  const char* stage = "";
  /// Its number in the game's stage master.
  int stageNo = 0;
  Route solution = {};
  /// A route a player tries first; laid in order, its last rope is refused by the budget.
  Route refusedRoute = {};
  /// Ropes under the iron ball's fall; laid alone, one of them tears and the character falls.
  Route ballPath = {};
  /// The solution needs a rope longer than this (the usual single-rope limit); 0 for none.
  float longRopeOver = 0.0f;
  /// The gap between the ledges, x from..to: where the character is at mid-walk.
  float gapFrom = 0.0f, gapTo = 0.0f;
};

// Failures name the stage, not the bytes of the case.
void PrintTo(const PuzzleCase& c, std::ostream* os) { *os << c.stage; }

const std::vector<PuzzleCase>& Puzzles() {
  static const std::vector<PuzzleCase> cases = {
      // The sagging chain of short hops adds up to more than the 17-unit budget.
      {.stage = "Stage003",
       .stageNo = 3,
       .solution = {{"Pin1", "Pin4"}, {"Pin4", "Pin5"}},
       .refusedRoute = {{"Pin1", "Pin2"}, {"Pin2", "Pin3"}, {"Pin3", "Pin5"}},
       .gapFrom = -8,
       .gapTo = 8},
      // A short strong band under the ball catches it above the walkway.
      {.stage = "Stage004",
       .stageNo = 4,
       .solution = {{"Pin4", "Pin5"}, {"Pin1", "Pin2"}, {"Pin2", "Pin3"}},
       .ballPath = {{"Pin1", "Pin2"}, {"Pin2", "Pin3"}},
       .gapFrom = -8,
       .gapTo = 8},
      // Two ropes through the low middle pin overrun the budget; one long rope fits.
      {.stage = "Stage005",
       .stageNo = 5,
       .solution = {{"Pin1", "Pin3"}},
       .refusedRoute = {{"Pin1", "Pin2"}, {"Pin2", "Pin3"}},
       .longRopeOver = 9.0f,
       .gapFrom = -6,
       .gapTo = 6},
      // Only a rope at least 7 long is strong: the long catch holds the ball above the walkway.
      {.stage = "Stage024",
       .stageNo = 24,
       .solution = {{"Pin4", "Pin6"}, {"Pin1", "Pin2"}, {"Pin2", "Pin3"}},
       .ballPath = {{"Pin1", "Pin2"}, {"Pin2", "Pin3"}},
       .gapFrom = -6,
       .gapTo = 6},
      // Down onto the low island and up again; the rope over it through the high pin overruns the budget.
      {.stage = "Stage029",
       .stageNo = 29,
       .solution = {{"Pin1", "Pin2"}, {"Pin3", "Pin4"}},
       .refusedRoute = {{"Pin1", "Pin5"}, {"Pin5", "Pin4"}},
       .gapFrom = -8,
       .gapTo = 8},
  };
  return cases;
}

/// The puzzles whose `route` member is not empty.
std::vector<PuzzleCase> With(Route PuzzleCase::*route) {
  std::vector<PuzzleCase> out;
  for (const PuzzleCase& c : Puzzles())
    if (!(c.*route).empty()) out.push_back(c);
  return out;
}

std::vector<PuzzleCase> WithSeveralRopes() {
  std::vector<PuzzleCase> out;
  for (const PuzzleCase& c : Puzzles())
    if (c.solution.size() > 1) out.push_back(c);
  return out;
}

PinController* PinNamed(StageManager& m, const std::string& name) {
  for (PinController* p : m.stageController()->pinList())
    if (p->GetGameObject().Name() == name) return p;
  return nullptr;
}

float Distance(StageManager& m, const std::pair<std::string, std::string>& rope) {
  return glm::distance(glm::vec2(PinNamed(m, rope.first)->GetTransform().Position()),
                       glm::vec2(PinNamed(m, rope.second)->GetTransform().Position()));
}

/// Opens the sandbox on a stage of the game's own content and master; null when it did not get
/// ready (the sandbox refuses a stage the master does not list).
StageManager* Open(testing_support::EngineHarness& h, const std::string& stage) {
  RegisterGameComponents();
  StageLab::SetRequestedStage(stage);
  if (!h.LoadScene("StageLab")) return nullptr;
  if (!h.StepUntil([] { return StageEnv::Lab() && StageEnv::Lab()->IsReady(); }, 30)) return nullptr;
  if (StageEnv::Lab()->stageManager()->loadedStageName() != stage) return nullptr;
  return StageEnv::Lab()->stageManager();
}

/// Lays the ropes by touch; returns how many the stage took.
size_t Lay(testing_support::EngineHarness& h, StageManager& m, const Route& ropes) {
  for (const auto& [a, b] : ropes) {
    PinController* from = PinNamed(m, a);
    PinController* to = PinNamed(m, b);
    EXPECT_TRUE(from && to) << a << " - " << b;
    if (!from || !to) break;
    Drag(h, m, from->GetTransform().Position(), to->GetTransform().Position(), 12);
  }
  return m.tightenedRopeList().size();
}

bool AnyRopeTorn(StageManager& m) {
  for (RopeController* r : m.ropesTr()->GetGameObject().GetComponentsInChildren<RopeController>())
    if (r->rope() && r->rope()->IsTorn()) return true;
  return false;
}

struct RunEnd {
  int result = 0;
  bool ropeTorn = false;
  float playerY = 0.0f;
  float ballY = 0.0f;  // the first gimmick's height at the end, if any
  bool hitByBall = false;
};

/// Where the character is at frame `midWalkFrame` of the run (0: not asked).
struct RunOptions {
  int midWalkFrame = 0;
  glm::vec3* midWalkPosition = nullptr;
};

/// Opens the stage, lays the ropes, starts the run and plays it out.
RunEnd Play(const std::string& stage, const Route& ropes, size_t expectLaid, RunOptions options = {}) {
  RunEnd end;
  testing_support::EngineHarness h;
  StageManager* m = Open(h, stage);
  EXPECT_NE(m, nullptr);
  if (!m) return end;
  EXPECT_EQ(Lay(h, *m, ropes), expectLaid);
  StageEnv::Lab()->PressStart();
  EXPECT_TRUE(MainGameModel::Instance().IsPlayerStarted());
  bool ended = false;
  for (int frame = 1; frame <= 1800 && !ended; ++frame) {
    h.Step();
    end.ropeTorn = end.ropeTorn || AnyRopeTorn(*m);
    if (frame == options.midWalkFrame) *options.midWalkPosition = m->playerController()->GetTransform().Position();
    ended = StageEnv::Lab()->result() != 0;
  }
  EXPECT_TRUE(ended) << "the run never ended";
  h.Step(30);  // a loser keeps falling
  end.result = StageEnv::Lab()->result();
  PlayerController* player = m->playerController();
  end.playerY = player->GetTransform().Position().y;
  // The ball's hit shows the ouch face; a fall into the dead area does not.
  auto* ouch = player->GetTransform().Find("CharaHolder/Model/Look/Faces/OuchFace");
  EXPECT_NE(ouch, nullptr) << "the character template lost its ouch face";
  if (ouch) end.hitByBall = ouch->GetGameObject().IsActiveSelf();
  if (auto g = m->stageController()->gimmickList(); !g.empty() && g[0]->rigidbody())
    end.ballY = g[0]->rigidbody()->Position().y;
  EXPECT_EQ(h.log().CountErrors(), 0);
  return end;
}

class StagePuzzleTest : public ::testing::TestWithParam<PuzzleCase> {};

TEST_P(StagePuzzleTest, TheTemplateRecordsTheTablesSolution) {
  testing_support::EngineHarness h;
  StageManager* m = Open(h, GetParam().stage);
  ASSERT_NE(m, nullptr);
  auto* solution = m->stageController()->GetGameObject().GetComponent<StageSolution>();
  ASSERT_NE(solution, nullptr);
  EXPECT_EQ(solution->Ropes(), GetParam().solution);
  float total = 0.0f;
  for (const auto& rope : GetParam().solution) {
    ASSERT_TRUE(PinNamed(*m, rope.first) && PinNamed(*m, rope.second)) << rope.first << " - " << rope.second;
    const float d = Distance(*m, rope);
    EXPECT_LE(d, MainGameModel::Instance().MaxRopeLengthAtOnce()) << rope.first << " - " << rope.second;
    total += d;
  }
  EXPECT_LE(total, MainGameModel::Instance().MaxRopeLength());
  if (GetParam().longRopeOver > 0.0f) {
    float longest = 0.0f;
    for (const auto& rope : GetParam().solution) longest = std::max(longest, Distance(*m, rope));
    EXPECT_GT(longest, GetParam().longRopeOver) << "no rope longer than the usual ones";
  }
}

TEST_P(StagePuzzleTest, TheMasterListsTheStageUnderItsNumber) {
  testing_support::EngineHarness h;
  RegisterGameComponents();
  MasterDataManager* master = MasterDataManager::Instance();
  ASSERT_NE(master, nullptr);
  const StageMaster::Param* entry = master->GetStageMasterByStageNo(GetParam().stageNo);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->ResourceName(), GetParam().stage);
}

// Halfway through its walk the character is over the gap, held up by the ropes.
TEST_P(StagePuzzleTest, TheRecordedSolutionWins) {
  glm::vec3 mid{};
  const RunEnd end = Play(GetParam().stage, GetParam().solution, GetParam().solution.size(), {300, &mid});
  EXPECT_EQ(end.result, 1) << "the character did not reach the goal";
  EXPECT_FALSE(end.ropeTorn);
  EXPECT_FALSE(end.hitByBall);
  EXPECT_GT(mid.x, GetParam().gapFrom) << "not on the ropes at mid-walk";
  EXPECT_LT(mid.x, GetParam().gapTo) << "already across at mid-walk";
  EXPECT_GT(mid.y, -4.5f) << "not held up at mid-walk";
  if (!GetParam().ballPath.empty()) {
    EXPECT_GT(end.ballY, 0.0f) << "the ball was not kept above the walkway";
  }
}

TEST_P(StagePuzzleTest, WithoutARopeTheCharacterFalls) {
  const RunEnd end = Play(GetParam().stage, {}, 0);
  EXPECT_EQ(end.result, -1);
  EXPECT_LT(end.playerY, -10.0f) << "lost without falling";
}

INSTANTIATE_TEST_SUITE_P(Stages, StagePuzzleTest, ::testing::ValuesIn(Puzzles()),
                         [](const auto& info) { return std::string(info.param.stage); });

using LeaveOneOutTest = StagePuzzleTest;

TEST_P(LeaveOneOutTest, LeavingOutAnyOneRopeLoses) {
  const Route& solution = GetParam().solution;
  for (size_t i = 0; i < solution.size(); ++i) {
    SCOPED_TRACE("without " + solution[i].first + " - " + solution[i].second);
    Route ropes = solution;
    ropes.erase(ropes.begin() + static_cast<std::ptrdiff_t>(i));
    EXPECT_EQ(Play(GetParam().stage, ropes, ropes.size()).result, -1);
  }
}

// A one-rope solution left out is the no-rope case above.
INSTANTIATE_TEST_SUITE_P(Stages, LeaveOneOutTest, ::testing::ValuesIn(WithSeveralRopes()),
                         [](const auto& info) { return std::string(info.param.stage); });

using TemptingRouteTest = StagePuzzleTest;

TEST_P(TemptingRouteTest, EveryHopIsWithinReachButTheBudgetRefusesTheLast) {
  const Route& route = GetParam().refusedRoute;
  testing_support::EngineHarness h;
  StageManager* m = Open(h, GetParam().stage);
  ASSERT_NE(m, nullptr);
  const Route allButLast(route.begin(), route.end() - 1);
  for (const auto& rope : route)
    EXPECT_LE(Distance(*m, rope), MainGameModel::Instance().MaxRopeLengthAtOnce())
        << rope.first << " - " << rope.second;
  ASSERT_EQ(Lay(h, *m, allButLast), allButLast.size());
  EXPECT_LT(MainGameModel::Instance().RopeExpandingMaxLength(), Distance(*m, route.back()));
  EXPECT_EQ(Lay(h, *m, {route.back()}), allButLast.size()) << "the budget took the last hop";
  EXPECT_LE(MainGameModel::Instance().TightenedRopeLength(), MainGameModel::Instance().MaxRopeLength());
}

INSTANTIATE_TEST_SUITE_P(Stages, TemptingRouteTest, ::testing::ValuesIn(With(&PuzzleCase::refusedRoute)),
                         [](const auto& info) { return std::string(info.param.stage); });

using IronBallTest = StagePuzzleTest;

TEST_P(IronBallTest, ARopeUnderTheFallingBallTearsAndTheCharacterFalls) {
  const RunEnd end = Play(GetParam().stage, GetParam().ballPath, GetParam().ballPath.size());
  EXPECT_TRUE(end.ropeTorn) << "the ball did not tear the walkway";
  EXPECT_EQ(end.result, -1);
  EXPECT_LT(end.playerY, -10.0f) << "the character did not fall";
  EXPECT_FALSE(end.hitByBall) << "lost to the ball's hit, not to the torn rope";
}

INSTANTIATE_TEST_SUITE_P(Stages, IronBallTest, ::testing::ValuesIn(With(&PuzzleCase::ballPath)),
                         [](const auto& info) { return std::string(info.param.stage); });

}  // namespace
}  // namespace Vorn::stage_test
