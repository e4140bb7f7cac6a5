// GuiLab: the panel's GUI pass, drawn with ImGui.
#include "engine/samples/gui_lab.h"

#include <imgui.h>

#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"
#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "engine/runtime/runtime.h"

namespace engine::samples {

void GuiLabPanel::ReadFields(FieldReader& reader) {
  title_ = reader.String("title", title_);
  japaneseLabel_ = reader.String("japaneseLabel", japaneseLabel_);
}

void GuiLabPanel::OnEnable() {
  pass_ = Gui::AddPass(*this, [this] { Draw(); });
}

void GuiLabPanel::OnDisable() { pass_.Dispose(); }

void GuiLabPanel::Draw() {
  ImGui::SetNextWindowPos(ImVec2(40, 40), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(460, 330), ImGuiCond_FirstUseEver);
  if (ImGui::Begin(title_.c_str())) {
    ImGui::TextUnformatted("Dear ImGui over the engine's touches.");
    ImGui::Separator();
    if (ImGui::Button("Press me", ImVec2(160, 44))) ++clicks_;
    ImGui::SameLine();
    ImGui::Text("pressed %d times", clicks_);
    ImGui::SliderFloat("Rope length", &ropeLength_, 0.0f, 20.0f, "%.1fm");
    ImGui::SliderInt("Volume", &volume_, 0, 100);
    ImGui::Checkbox("Tearing", &tearing_);
    ImGui::ProgressBar(ropeLength_ / 20.0f, ImVec2(-1, 0), "rope left");
    ImGui::Spacing();
    ImGui::TextColored(ImVec4(1.0f, 0.85f, 0.4f, 1.0f), "%s", japaneseLabel_.c_str());
    ImGui::Text("GUI wants the pointer: %s", Gui::WantsPointer() ? "yes" : "no");
  }
  ImGui::End();

  ImGui::SetNextWindowPos(ImVec2(540, 40), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(360, 220), ImGuiCond_FirstUseEver);
  if (ImGui::Begin("Touches")) {
    ImGui::Text("%d touch(es) this frame", Input::TouchCount());
    for (const Touch& t : Input::Touches())
      ImGui::BulletText("finger %d at (%.0f, %.0f)%s", t.fingerId, t.position.x, t.position.y,
                        t.owner == TouchLayer::Gui ? " - GUI" : "");
    ImGui::Separator();
    ImGui::TextWrapped("Touches that begin on a window belong to the GUI; the rest go to the game.");
  }
  ImGui::End();
}

void RegisterGuiLab() {
  static bool added = false;
  if (added) return;
  added = true;
  Runtime::AddComponentRegistration([] { ComponentRegistry::Register<GuiLabPanel>("GuiLabPanel"); });
}

}  // namespace engine::samples
