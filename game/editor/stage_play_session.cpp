// StagePlaySession: recording ropes by name, the result, the way back.
#include "game/editor/stage_play_session.h"

#include <imgui.h>

#include "engine/core/find.h"
#include "engine/core/game_object.h"
#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "engine/rx/object_streams.h"
#include "engine/ui/event_system.h"
#include "game/editor/stage_editor_session.h"
#include "game/model/main_game_model.h"
#include "game/flow/main_game_scene.h"
#include "game/stage/pin_controller.h"
#include "game/stage/stage_controller.h"
#include "game/stage/stage_manager.h"

namespace Vorn {

namespace {

StageManager* PlayedStage() {
  MainGameScene* scene = engine::FindObjectOfType<MainGameScene>();
  return scene && scene->IsReady() ? scene->stageManager() : nullptr;
}

}  // namespace

std::vector<SolutionRope> StagePlaySession::RopesOf(const StageManager& manager) {
  std::vector<SolutionRope> out;
  StageController* stage = manager.stageController();
  if (!stage) return out;
  const std::vector<PinController*> pins = stage->pinList();
  auto nameOf = [&](int32_t id) -> const std::string* {
    for (PinController* p : pins)
      if (p->Id() == id) return &p->gameObject().name();
    return nullptr;
  };
  for (const StageManager::TightenedRopeInfo& r : manager.tightenedRopeList()) {
    const std::string* from = nameOf(r.StartPinId);
    const std::string* to = nameOf(r.EndPinId);
    if (from && to) out.push_back({*from, *to});
  }
  return out;
}

void StagePlaySession::OnEnable() {
  update_ = engine::rx::UpdateAsObservable(*this).Subscribe([this](engine::rx::Unit) { Tick(); });
  if (engine::Gui::IsHosted())
    pass_ = engine::Gui::AddPass(
        *this, [this] { Draw(); }, 10);
}

void StagePlaySession::OnDisable() {
  update_.Dispose();
  pass_.Dispose();
}

void StagePlaySession::Tick() {
  StageEditorSession& session = StageEditorSession::Instance();
  if (!engine::Gui::WantsKeyboard() && (engine::Input::GetKeyDown("f5") || engine::Input::GetKeyDown("p"))) {
    session.StopPlay();
    return;
  }
  // Until the main game has opened, its model may still hold the last run's result.
  StageManager* m = PlayedStage();
  if (!m) return;
  const MainGameModel& model = MainGameModel::Instance();
  if (model.IsTitle()) {
    decided_ = false;
    session.SetRecordedRopes({});
  } else if (model.IsInGame() && !model.IsPlayerStarted()) {
    // Ropes laid, torn away by a reset or still being dragged: what counts is the list when the
    // run starts, so it is read until then.
    session.SetRecordedRopes(RopesOf(*m));
  }
  if (!decided_ && (model.IsSuccess() || model.IsFailure())) {
    decided_ = true;
    if (model.IsSuccess()) session.MarkWon();
    engine::EventSystem::SetEnabled(false);
  }
}

void StagePlaySession::Draw() {
  StageEditorSession& session = StageEditorSession::Instance();
  const ImGuiIO& io = ImGui::GetIO();
  // Bottom left: the game's own screens keep that corner free (the rope gauge is on top).
  ImGui::SetNextWindowPos(ImVec2(8.0f, io.DisplaySize.y - 8.0f), ImGuiCond_Always, ImVec2(0.0f, 1.0f));
  ImGui::SetNextWindowBgAlpha(0.85f);
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                 ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings;
  if (ImGui::Begin("##play", nullptr, flags)) {
    const MainGameModel& model = MainGameModel::Instance();
    ImGui::Text("Playing %s", session.document().Master().ResourceName().c_str());
    ImGui::SameLine();
    if (model.IsSuccess())
      ImGui::TextColored(ImVec4(0.35f, 0.85f, 0.4f, 1.0f), "  Won");
    else if (model.IsFailure())
      ImGui::TextColored(ImVec4(0.95f, 0.45f, 0.4f, 1.0f), "  Lost");
    ImGui::SameLine();
    if (ImGui::Button(session.IsWon() ? "Back to the editor (store the ropes there)" : "Back to the editor (F5)"))
      session.StopPlay();
    std::string ropes;
    for (const SolutionRope& r : session.recordedRopes()) ropes += (ropes.empty() ? "" : ", ") + r.from + " > " + r.to;
    ImGui::TextDisabled("Ropes: %s", ropes.empty() ? "none yet" : ropes.c_str());
  }
  ImGui::End();
}

}  // namespace Vorn
