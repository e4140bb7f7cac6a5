// A content folder with the game's stage templates and sandbox plus stages a test writes, and
// the touch helpers the stage tests share.
#pragma once

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/find.h"
#include "engine/render/camera.h"
#include "game/game_components.h"
#include "game/stage/pin_controller.h"
#include "game/stage/stage_controller.h"
#include "game/stage/stage_lab.h"
#include "game/stage/stage_manager.h"
#include "tests/support/content_fixture.h"
#include "tests/support/engine_harness.h"

namespace Vorn::stage_test {

inline std::string ReadRepoFile(const std::string& relative) {
  std::ifstream in(std::string(VORN_SOURCE_DIR) + "/" + relative);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

/// A stage template with pins at the given points over one wide ground at y = -3, the start
/// point at (-9, -2.1) and the goal at (9, -3). Extra children (gimmicks) go under "Gimmicks".
inline std::string StageJson(const std::string& name, const std::string& pins, float budget, float once,
                             const std::string& gimmicks = "", bool withStart = true, bool withGoal = true,
                             const std::string& extraPieces = "") {
  std::string s = R"({"name": ")" + name + R"(", "components": [
    {"type": "Vorn.StageController", "fields": {)" +
                  std::string(withStart ? R"("playerStartPointTr": "PlayerStartPoint", )" : "") +
                  R"("pinsTr": "Pins", "gimmicksTr": "Gimmicks",
      "maxRopeLength": )" +
                  std::to_string(budget) + R"(, "maxRopeLengthAtOnce": )" + std::to_string(once) +
                  R"(, "ropeStrengthAsset": [{"lengthThreshold": 0, "strength": 100}]}},
    {"type": "Vorn.StageScenery", "fields": {"pieces": [{"kind": "ground", "position": [0, -8], "size": [60, 10]})" +
                  extraPieces + R"(]}}],
   "children": [
    {"name": "PlayerStartPoint", "position": [-9, -2.1], "children": [{"name": "EditorMarker"}]},
    {"name": "Pins", "children": [)" +
                  pins + R"(]},
    {"name": "Gimmicks", "children": [)" +
                  gimmicks + "]}";
  if (withGoal)
    s += R"(, {"name": "Goal", "position": [9, -3], "components": [
      {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [2, 3], "offset": [0, 1.5]}},
      {"type": "Vorn.GoalController", "fields": {"collider": "Goal", "charaTr": "Goal/Partner",
        "leftPlayerPosTr": "Goal/L", "rightPlayerPosTr": "Goal/R"}}],
      "children": [{"name": "Partner", "position": [0.5, 0.9]}, {"name": "L", "position": [-0.5, 0.9]},
                   {"name": "R", "position": [1.5, 0.9]}]})";
  return s + "]}";
}

/// A pin object named name at (x, y).
inline std::string PinJson(const std::string& name, float x, float y) {
  return R"({"name": ")" + name + R"(", "tag": "Pin", "layer": 8, "position": [)" + std::to_string(x) + ", " +
         std::to_string(y) + R"(, -0.5], "components": [{"type": "CircleCollider", "fields": {"radius": 0.6}},
          {"type": "RopeCollider"}, {"type": "Vorn.PinController"}]})";
}

/// The game's templates and the sandbox scene in a throwaway folder, plus the test's stages.
class StageEnv {
 public:
  StageEnv() {
    for (const char* f : {"resources/Player.json", "resources/Rope.json", "resources/RopeHolder.json",
                          "resources/GameConfig.json", "scenes/StageLab.json", "addressables/Stage/Stage001.json"})
      content_.Write(f, ReadRepoFile(std::string("content/") + f));
  }
  void AddStage(const std::string& name, const std::string& json) {
    content_.Write("addressables/Stage/" + name + ".json", json);
  }
  /// The master listing stages (name, isRandom) as stages 1, 2, ...
  void SetMaster(const std::string& entries) {
    content_.Write("resources/MasterDataManager.json",
                   R"({"name": "MasterDataManager", "components": [{"type": "Vorn.MasterDataManager",
                       "fields": {"stageMaster": {"param": [)" +
                       entries + "]}}}]}");
  }
  /// Boots the engine on this folder (call after writing files).
  testing_support::EngineHarness& Boot() {
    harness_ = std::make_unique<testing_support::EngineHarness>(testing_support::HarnessOptions{content_.root()});
    RegisterGameComponents();
    return *harness_;
  }
  /// Opens the sandbox on a stage; null when it did not get ready.
  StageManager* Open(const std::string& stage) {
    StageLab::SetRequestedStage(stage);
    if (!harness_->LoadScene("StageLab")) return nullptr;
    if (!harness_->StepUntil([] { return Lab() && Lab()->IsReady(); }, 30)) return nullptr;
    return Lab()->stageManager();
  }
  static StageLab* Lab() { return engine::FindObjectOfType<StageLab>(); }
  testing_support::EngineHarness& h() { return *harness_; }

 private:
  testing_support::ContentFixture content_;
  std::unique_ptr<testing_support::EngineHarness> harness_;
};

inline glm::vec2 ScreenOf(StageManager& m, glm::vec3 world) {
  return glm::vec2(m.mainCamera()->WorldToScreenPoint(world));
}

inline PinController* Pin(StageManager& m, int id) {
  for (PinController* p : m.stageController()->pinList())
    if (p->Id() == id) return p;
  return nullptr;
}

/// Down at `from`, moves in `frames` steps to `to`, up there (world points on the stage plane).
inline void Drag(testing_support::EngineHarness& h, StageManager& m, glm::vec3 from, glm::vec3 to, int frames = 8) {
  const glm::vec2 a = ScreenOf(m, from), b = ScreenOf(m, to);
  h.TouchDown(0, a);
  h.Step();
  for (int i = 1; i <= frames; ++i) {
    h.TouchMove(0, a + (b - a) * (static_cast<float>(i) / static_cast<float>(frames)));
    h.Step();
  }
  h.TouchUp(0, b);
  h.Step(2);  // the release, then the one-frame cool time
}

inline void DragPins(testing_support::EngineHarness& h, StageManager& m, int from, int to) {
  Drag(h, m, Pin(m, from)->GetTransform().Position(), Pin(m, to)->GetTransform().Position());
}

}  // namespace Vorn::stage_test
