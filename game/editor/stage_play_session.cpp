// StagePlaySession: recording ropes by name, the result, the way back.
#include "game/editor/stage_play_session.h"

#include <imgui.h>

#include <algorithm>
#include <cstdio>

#include "engine/core/find.h"
#include "engine/core/game_object.h"
#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/rx/object_streams.h"
#include "framework/text/text_manager.h"
#include "game/editor/rope_load_readout.h"
#include "game/editor/stage_editor_session.h"
#include "game/flow/main_game_scene.h"
#include "game/flow/main_game_ui_scene.h"
#include "game/model/main_game_model.h"
#include "game/stage/pin_controller.h"
#include "game/stage/stage_controller.h"
#include "game/stage/stage_manager.h"
#include "game/ui/game_text.h"
#include "game/ui/result_ui.h"

namespace Vorn {

namespace {

// Null until the main game scene exists and reports ready; Tick and DrawRopeLoads then skip their
// stage work.
StageManager* PlayedStage() {
  MainGameScene* scene = engine::FindObjectOfType<MainGameScene>();
  return scene && scene->IsReady() ? scene->stageManager() : nullptr;
}

}  // namespace

// The manager knows its ropes by pin id, while a solution names pins, so each end is looked up in
// the stage's pin list. Without a stage controller the result is empty.
std::vector<SolutionRope> StagePlaySession::RopesOf(const StageManager& manager) {
  std::vector<SolutionRope> out;
  StageController* stage = manager.stageController();
  if (!stage) return out;
  const std::vector<PinController*> pins = stage->pinList();
  // Returns a pointer to the object's own name, or null for an unknown id; the names are copied
  // when the rope is added.
  auto nameOf = [&](int32_t id) -> const std::string* {
    for (PinController* p : pins)
      if (p->Id() == id) return &p->GetGameObject().Name();
    return nullptr;
  };
  for (const StageManager::TightenedRopeInfo& r : manager.tightenedRopeList()) {
    const std::string* from = nameOf(r.StartPinId);
    const std::string* to = nameOf(r.EndPinId);
    if (from && to) out.push_back({*from, *to});
  }
  return out;
}

// Without a hosted GUI only the drawing is left out; Tick still records ropes and notices the
// result.
void StagePlaySession::OnEnable() {
  update_ = engine::rx::UpdateAsObservable(*this).Subscribe([this](engine::rx::Unit) { Tick(); });
  if (engine::Gui::IsHosted())
    pass_ = engine::Gui::AddPass(
        *this, [this] { Draw(); }, 10);
}

// Both callbacks capture this, so they must end before the component goes away.
void StagePlaySession::OnDisable() {
  update_.Dispose();
  pass_.Dispose();
}

void StagePlaySession::Tick() {
  StageEditorSession& session = StageEditorSession::Instance();
  // Checked before the stage is looked up, so the way back works while the main game is still
  // opening. Keys the GUI wants, such as typed text, do not end the play.
  if (!engine::Gui::WantsKeyboard() && (engine::Input::GetKeyDown("f5") || engine::Input::GetKeyDown("p"))) {
    session.StopPlay();
    return;
  }
  // Until the main game has opened, its model may still hold the last run's result.
  StageManager* m = PlayedStage();
  if (!m) return;
  // Compared by scene, so the buttons are bound once for each scene object and not again every
  // frame; a reloaded scene is a different object and is bound anew.
  if (MainGameScene* scene = engine::FindObjectOfType<MainGameScene>(); scene && scene != takenOver_.Get())
    TakeOverResultButtons(*scene);
  const MainGameModel& model = MainGameModel::Instance();
  // Back at the title a new attempt begins: the result may be reported again and the earlier ropes
  // are dropped.
  if (model.IsTitle()) {
    decided_ = false;
    session.SetRecordedRopes({});
  } else if (model.IsInGame() && !model.IsPlayerStarted()) {
    // Ropes laid, torn away by a reset or still being dragged: what counts is the list when the
    // run starts, so it is read until then.
    session.SetRecordedRopes(RopesOf(*m));
  }
  // The highest load each rope has borne since the run started (the strain of laying it is no
  // part of it): a ball's blow lasts a few frames only.
  const std::vector<RopeLoad> loads = RopeLoadsOf(*m);
  // Peaks match loads by position, so a changed count restarts them all. Before the start they are
  // zeroed each frame, and the next line then leaves just the current load.
  if (!model.IsPlayerStarted() || loads.size() != peaks_.size()) peaks_.assign(loads.size(), 0.0f);
  for (size_t i = 0; i < loads.size(); ++i) peaks_[i] = std::max(peaks_[i], loads[i].load);
  // decided_ lets a result through once, though the model keeps reporting it every frame. A
  // failure sets it too, but marks nothing in the session.
  if (!decided_ && (model.IsSuccess() || model.IsFailure())) {
    decided_ = true;
    if (model.IsSuccess()) session.MarkWon();
  }
}

void StagePlaySession::TakeOverResultButtons(MainGameScene& scene) {
  // Remembered so that Tick does not call this again for the same scene, which would add a second
  // set of subscriptions.
  takenOver_ = scene.GetRef<MainGameScene>();
  scene.SetResultButtonsTakenOver(true);
  MainGameUiScene* ui = MainGameUiScene::Instance();
  ResultUi* result = ui ? ui->resultUi() : nullptr;
  if (!result) return;
  // Bound to the result screen: a scene reload takes them away with it.
  auto back = [] { StageEditorSession::Instance().StopPlay(); };
  // All three buttons share a handler that captures nothing and fetches the session when clicked,
  // so it does not depend on this component still existing.
  result->OnSuccessNextButtonClickAsObservable().Subscribe(back).AddTo(*result);
  result->OnFailureNextButtonClickAsObservable().Subscribe(back).AddTo(*result);
  result->OnRetryButtonClickAsObservable().Subscribe(back).AddTo(*result);
}

void StagePlaySession::Draw() {
  StageEditorSession& session = StageEditorSession::Instance();
  const ImGuiIO& io = ImGui::GetIO();
  // Bottom left: the game's own screens keep that corner free (the rope gauge is on top).
  ImGui::SetNextWindowPos(ImVec2(8.0f, io.DisplaySize.y - 8.0f), ImGuiCond_Always, ImVec2(0.0f, 1.0f));
  ImGui::SetNextWindowBgAlpha(0.85f);
  // The window resizes to its content, and its position is set by the bottom left corner, so a
  // longer rope list or legend grows it upwards and to the right.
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
    // Builds text such as "A > B, B > C" in laying order. Once the run has started the list no
    // longer changes, so it shows what a won run would offer.
    for (const SolutionRope& r : session.recordedRopes()) ropes += (ropes.empty() ? "" : ", ") + r.from + " > " + r.to;
    // Passed through "%s" so that a percent sign in a pin name is not read as a format.
    ImGui::TextDisabled("Ropes: %s", ropes.empty() ? "none yet" : ropes.c_str());
    ImGui::TextDisabled("%s", KQ::Text::TextManager::Get(GameTextType::EditorRopeLoadLegend).c_str());
  }
  // ImGui needs End for every Begin, even when Begin returned false, so it stands outside the if.
  ImGui::End();
  DrawRopeLoads();
}

void StagePlaySession::DrawRopeLoads() {
  StageManager* m = PlayedStage();
  engine::Camera* cam = m ? m->mainCamera() : nullptr;
  if (!cam) return;
  // The background list is drawn behind all ImGui windows, so the rope bars never cover the play
  // window.
  ImDrawList* dl = ImGui::GetBackgroundDrawList();
  const float height = static_cast<float>(engine::Screen::Height());
  const std::string torn = KQ::Text::TextManager::Get(GameTextType::EditorRopeTorn);
  const std::vector<RopeLoad> loads = RopeLoadsOf(*m);
  for (size_t i = 0; i < loads.size(); ++i) {
    const RopeLoad& r = loads[i];
    const glm::vec2 screen(cam->WorldToScreenPoint({r.at.x, r.at.y, 0.0f}));
    const glm::vec2 d = engine::Screen::ToDevicePixel(screen, height);
    // Below the rope's middle: what loads a rope (the ball, the walker) comes from above.
    const ImVec2 lo(d.x - 36.0f, d.y + 16.0f), hi(d.x + 36.0f, d.y + 24.0f);
    const float f = RopeLoadFraction(r);
    // Torn is tested first, so a torn rope is grey whatever its fraction. Otherwise it is green
    // below 0.6, orange below 0.9 and red from 0.9 up.
    const ImU32 fill = r.torn     ? IM_COL32(120, 120, 120, 230)
                       : f < 0.6f ? IM_COL32(67, 160, 71, 235)
                       : f < 0.9f ? IM_COL32(251, 140, 0, 235)
                                  : IM_COL32(229, 57, 53, 240);
    dl->AddRectFilled(lo, hi, IM_COL32(255, 255, 255, 210), 3.0f);
    // The bar is 72 pixels wide, so a fraction of 0.5 fills 36; a torn rope fills it whole.
    dl->AddRectFilled(lo, ImVec2(lo.x + (hi.x - lo.x) * (r.torn ? 1.0f : f), hi.y), fill, 3.0f);
    dl->AddRect(lo, hi, IM_COL32(40, 55, 71, 220), 3.0f, 0, 1.5f);
    // Longer text is cut to fit the buffer. The bracketed peak is at least the load shown beside
    // it, and a rope that Tick has not counted yet shows its present load there.
    char label[64];
    if (r.torn)
      std::snprintf(label, sizeof label, "%s", torn.c_str());
    else
      std::snprintf(label, sizeof label, "%.0f / %.0f  (%.0f)", r.load, r.threshold,
                    i < peaks_.size() ? std::max(peaks_[i], r.load) : r.load);
    // Measured first so the label can be centred under the bar; its pale backing reaches 3 pixels
    // past each end and is added before the text, which would otherwise be covered.
    const ImVec2 size = ImGui::CalcTextSize(label);
    const ImVec2 at(d.x - size.x * 0.5f, hi.y + 2.0f);
    dl->AddRectFilled(ImVec2(at.x - 3.0f, at.y), ImVec2(at.x + size.x + 3.0f, at.y + size.y),
                      IM_COL32(255, 255, 255, 190), 3.0f);
    dl->AddText(at, IM_COL32(40, 55, 71, 255), label);
  }
}

}  // namespace Vorn
