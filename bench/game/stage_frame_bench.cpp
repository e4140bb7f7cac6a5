// Cost of one frame of a running stage (Stage002: two ropes, the character walking; and a busier
// stage written here: six ropes and a falling iron ball), without drawing and drawn.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/find.h"
#include "engine/core/frame_hooks.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"
#include "engine/runtime/frame_loop.h"
#include "engine/runtime/runtime.h"
#include "game/game_components.h"
#include "game/stage/pin_controller.h"
#include "game/stage/player_controller.h"
#include "game/stage/stage_controller.h"
#include "game/stage/stage_lab.h"
#include "game/stage/stage_manager.h"
#include "game/stage/stage_scenery.h"

namespace {

struct Feed {
  int kind;  // 0 down, 1 move, 2 up
  glm::vec2 at;
};

void Step(std::vector<Feed> feed = {}) {
  const int hook = engine::FrameHooks::Add(
      engine::FramePhase::Input,
      [&feed] {
        for (auto& f : feed) {
          if (f.kind == 0) engine::Input::FingerDown(0, f.at);
          if (f.kind == 1) engine::Input::FingerMove(0, f.at);
          if (f.kind == 2) engine::Input::FingerUp(0, f.at);
        }
      },
      engine::FramePriority::kScriptedTouches);
  engine::FrameLoop::Step(1.0 / 60.0);
  engine::FrameHooks::Remove(hook);
}

// Seven pins in a row above the character's way, roped one to the next, and an iron ball that
// drops onto the middle ropes at the start; the character walks the ground below to the goal.
std::string SixRopeStage() {
  std::string pins;
  for (int i = 0; i < 7; ++i) {
    if (i) pins += ",";
    pins += R"({"name": "P)" + std::to_string(i) + R"(", "tag": "Pin", "layer": 8, "position": [)" +
            std::to_string(-6 + 2 * i) + R"(, 1, -0.5], "components": [{"type": "CircleCollider",
            "fields": {"radius": 0.6}}, {"type": "RopeCollider"}, {"type": "Vorn.PinController"}]})";
  }
  return R"({"name": "SixRopes", "components": [
    {"type": "Vorn.StageController", "fields": {"playerStartPointTr": "PlayerStartPoint", "pinsTr": "Pins",
      "gimmicksTr": "Gimmicks", "maxRopeLength": 30, "maxRopeLengthAtOnce": 9,
      "ropeStrengthAsset": [{"lengthThreshold": 0, "strength": 100}]}},
    {"type": "Vorn.StageScenery", "fields": {"pieces": [{"kind": "ground", "position": [0, -8], "size": [60, 10]}]}}],
   "children": [
    {"name": "PlayerStartPoint", "position": [-9, -2.1], "children": [{"name": "EditorMarker"}]},
    {"name": "Pins", "children": [)" +
         pins + R"(]},
    {"name": "Gimmicks", "children": [{"name": "Ball", "position": [0.5, 5], "components": [
      {"type": "Body", "fields": {"mass": 1}}, {"type": "CircleCollider", "fields": {"radius": 0.5}},
      {"type": "RopeCollider"},
      {"type": "Vorn.IronBallGimmickController", "fields": {"rigidbody": "Gimmicks/Ball", "ropeCollider": "Gimmicks/Ball"}}]}]},
    {"name": "Goal", "position": [9, -3], "components": [
      {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [2, 3], "offset": [0, 1.5]}},
      {"type": "Vorn.GoalController", "fields": {"collider": "Goal", "charaTr": "Goal/Partner",
        "leftPlayerPosTr": "Goal/L", "rightPlayerPosTr": "Goal/R"}}],
      "children": [{"name": "Partner", "position": [0.5, 0.9]}, {"name": "L", "position": [-0.5, 0.9]},
                   {"name": "R", "position": [1.5, 0.9]}]}]})";
}

// A stage at every limit: 200 pins in rows above the way (the first seven as in SixRopes), 50 iron
// balls dropping from high up at the start, and 200 scenery pieces (the ground and small ledges
// far below).
std::string LimitsStage() {
  std::string stage = SixRopeStage();
  std::string pins;
  for (int i = 7; i < Vorn::kMaxStagePins; ++i)
    pins += R"(,{"name": "P)" + std::to_string(i) + R"(", "tag": "Pin", "layer": 8, "position": [)" +
            std::to_string(-12 + (i % 25)) + ", " + std::to_string(4 + i / 25) + R"(, -0.5], "components": [
            {"type": "CircleCollider", "fields": {"radius": 0.3}}, {"type": "RopeCollider"},
            {"type": "Vorn.PinController"}]})";
  stage.insert(stage.find("]},\n    {\"name\": \"Gimmicks\""), pins);
  std::string balls;
  for (int i = 1; i < Vorn::kMaxStageGimmicks; ++i) {
    const std::string name = "Ball" + std::to_string(i);
    balls += R"(,{"name": ")" + name + R"(", "position": [)" + std::to_string(-12 + (i % 25)) + ", " +
             std::to_string(30 + i / 25) + R"(], "components": [{"type": "Body", "fields": {"mass": 1}},
      {"type": "CircleCollider", "fields": {"radius": 0.3}}, {"type": "RopeCollider"},
      {"type": "Vorn.IronBallGimmickController", "fields": {"rigidbody": "Gimmicks/)" +
             name + R"(", "ropeCollider": "Gimmicks/)" + name + R"("}}]})";
  }
  const std::string firstBall = R"("ropeCollider": "Gimmicks/Ball"}}]})";
  stage.insert(stage.find(firstBall) + firstBall.size(), balls);
  std::string pieces;
  for (int i = 1; i < Vorn::kMaxSceneryPieces; ++i)
    pieces += R"(, {"kind": "ledge", "position": [)" + std::to_string(-40 + 0.4 * i) + R"(, -30], "size": [0.3, 0.3]})";
  const std::string ground = R"("size": [60, 10]})";
  stage.insert(stage.find(ground) + ground.size(), pieces);
  return stage;
}

// A copy of the content whose master lists the six-rope stage.
std::filesystem::path SixRopeContent(const std::filesystem::path& root, bool limits) {
  std::filesystem::copy(std::filesystem::path(VORN_SOURCE_DIR) / "content", root,
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  std::ofstream(root / "addressables/Stage/SixRopes.json") << (limits ? LimitsStage() : SixRopeStage());
  std::ofstream(root / "resources/MasterDataManager.json")
      << R"({"name": "MasterDataManager", "components": [{"type": "Vorn.MasterDataManager",
           "fields": {"stageMaster": {"param": [{"stageNo": 1, "resourceName": "SixRopes"}]}}}]})";
  return root;
}

void RunStage(benchmark::State& state, bool draw, bool six = false, bool limits = false) {
  const auto data = std::filesystem::temp_directory_path() / ("vorn-bench-stage-" + std::to_string(getpid()));
  const auto content = data.string() + "-content";
  engine::Log::SetStderrLevel(engine::LogLevel::Warning);
  engine::Runtime::Boot({six ? SixRopeContent(content, limits) : std::filesystem::path(), data});
  Vorn::RegisterGameComponents();
  std::unique_ptr<engine::RenderDevice> device;
  int renderHook = 0;
  if (draw) {
    device = engine::RenderDevice::CreateHeadless(1334, 750);
    engine::RenderDevice* d = device.get();
    renderHook = engine::FrameHooks::Add(
        engine::FramePhase::Render,
        [d] {
          d->BeginFrame();
          engine::RenderSystem::DrawFrame(*d);
        },
        engine::FramePriority::kSceneDraw);
  }
  Vorn::StageLab::SetRequestedStage(six ? "SixRopes" : "Stage002");
  engine::SceneManager::LoadSceneAsync("StageLab");
  Vorn::StageLab* lab = nullptr;
  for (int i = 0; i < 60 && !(lab && lab->IsReady()); ++i) {
    Step();
    lab = engine::FindObjectOfType<Vorn::StageLab>();
  }
  Vorn::StageManager* m = lab->stageManager();
  auto pins = m->stageController()->pinList();
  auto screen = [&](int i) {
    return glm::vec2(m->mainCamera()->WorldToScreenPoint(pins[i]->GetTransform().Position()));
  };
  std::vector<std::pair<int, int>> ropes = {{0, 1}, {1, 2}};
  if (six) ropes = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}};
  for (auto [a, b] : ropes) {
    Step({{0, screen(a)}});
    for (int k = 1; k <= 8; ++k) Step({{1, screen(a) + (screen(b) - screen(a)) * (k / 8.0f)}});
    Step({{2, screen(b)}});
    Step();
    Step();
  }
  lab->PressStart();
  for (auto _ : state) Step();
  state.counters["ropes"] = static_cast<double>(m->tightenedRopeList().size());
  state.counters["won"] = lab->result();
  state.counters["player_x"] = m->playerController()->GetTransform().Position().x;
  if (renderHook) engine::FrameHooks::Remove(renderHook);
  engine::Runtime::Shutdown();
  device.reset();
  std::filesystem::remove_all(data);
  std::filesystem::remove_all(content);
}
void BM_RunningStageFrame(benchmark::State& state) { RunStage(state, false); }
void BM_RunningStageFrameDrawn(benchmark::State& state) { RunStage(state, true); }
// 1000 frames: the walk across both ropes to the goal (won = 1 once it arrived).
BENCHMARK(BM_RunningStageFrame)->Unit(benchmark::kMicrosecond)->Iterations(1000);
// The same with the software renderer drawing every frame at 1334 x 750.
BENCHMARK(BM_RunningStageFrameDrawn)->Unit(benchmark::kMicrosecond)->Iterations(1000);
void BM_SixRopesAndTheBallFrame(benchmark::State& state) { RunStage(state, false, true); }
void BM_SixRopesAndTheBallFrameDrawn(benchmark::State& state) { RunStage(state, true, true); }
// 600 frames from the start: the ball drops onto the ropes while the character walks to the goal.
BENCHMARK(BM_SixRopesAndTheBallFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(BM_SixRopesAndTheBallFrameDrawn)->Unit(benchmark::kMicrosecond)->Iterations(600);
void BM_StageAtTheLimitsFrame(benchmark::State& state) { RunStage(state, false, true, true); }
// The same six ropes on a stage at every limit (200 pins, 50 balls, 200 pieces), not drawn: a
// frame must stay well under 1/60 s.
BENCHMARK(BM_StageAtTheLimitsFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace
