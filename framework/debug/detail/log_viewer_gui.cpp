// LogViewer drawing: one screen-sized window, two scrolling panes and two fixed buttons.
#include "framework/debug/detail/log_viewer_gui.h"

#include <imgui.h>

#include <string>
#include <string_view>

#include "engine/ui/rich_text.h"
#include "framework/debug/kq_debug.h"
#include "framework/debug/log_viewer.h"

namespace KQ::detail {
namespace {

constexpr float kListButtonWidth = 150.0f;
constexpr float kListButtonHeight = 80.0f;
constexpr float kOutputMargin = 140.0f;
constexpr float kCornerButtonInset = 80.0f;
const ImVec2 kCornerButtonSize{78.0f, 38.0f};

// One line of Output with its colour tags as coloured runs; a line wraps at the pane's width.
void DrawRichLine(std::string_view line, float wrapWidth) {
  const auto runs = engine::ParseRichText(line);
  if (runs.empty()) {
    ImGui::NewLine();
    return;
  }
  ImGui::PushTextWrapPos(wrapWidth);
  bool first = true;
  for (const engine::TextRun& run : runs) {
    if (!first) ImGui::SameLine(0.0f, 0.0f);
    first = false;
    if (run.color) {
      const engine::Color c = *run.color;
      ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(c.r, c.g, c.b, c.a));
    }
    ImGui::TextWrapped("%s", run.text.c_str());
    if (run.color) ImGui::PopStyleColor();
  }
  ImGui::PopTextWrapPos();
}

constexpr ImGuiWindowFlags kFlags =
    ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings;

}  // namespace

void DrawLogViewer(LogViewer& viewer) {
  const ImVec2 screen = ImGui::GetIO().DisplaySize;
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(screen);
  ImGui::SetNextWindowBgAlpha(0.92f);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  if (ImGui::Begin("KQ.LogViewer", nullptr, kFlags | ImGuiWindowFlags_NoBringToFrontOnFocus)) {
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(8, 8));
    // Left pane: one button per registered log.
    ImGui::BeginChild("logs", ImVec2(kListButtonWidth + 16.0f, screen.y), true);
    for (KQDebug* debug : viewer.DebugList()) {
      const bool shown = debug == viewer.ShowLog();
      if (shown) ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive));
      ImGui::PushID(debug);
      if (ImGui::Button(debug->LogName().c_str(), ImVec2(kListButtonWidth, kListButtonHeight)))
        viewer.SetShowLog(debug);
      ImGui::PopID();
      if (shown) ImGui::PopStyleColor();
    }
    viewer.ScrollPosA() = {ImGui::GetScrollX(), ImGui::GetScrollY()};
    ImGui::EndChild();
    ImGui::SameLine(0.0f, 0.0f);
    // Right pane: the displayed log's Output, middle-left in a box as wide as the screen allows.
    ImGui::BeginChild("output", ImVec2(0, screen.y), true);
    const float boxWidth = screen.x - kOutputMargin;
    if (KQDebug* shown = viewer.ShowLog()) {
      const std::string output = shown->Output();
      const float wrap = ImGui::GetCursorPosX() + boxWidth - 16.0f;
      std::string_view rest = output;
      while (!rest.empty()) {
        const auto end = rest.find('\n');
        DrawRichLine(rest.substr(0, end), wrap);
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
      }
    }
    viewer.ScrollPosB() = {ImGui::GetScrollX(), ImGui::GetScrollY()};
    ImGui::EndChild();
    ImGui::PopStyleVar();
  }
  ImGui::End();
  ImGui::PopStyleVar();

  // The two buttons: their own window, so they stay above the panes at the bottom-right corner.
  ImGui::SetNextWindowPos(ImVec2(screen.x - kCornerButtonInset, screen.y - kCornerButtonInset));
  ImGui::SetNextWindowSize(ImVec2(kCornerButtonInset, kCornerButtonInset));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0, 2));
  if (ImGui::Begin("KQ.LogViewer.Buttons", nullptr, kFlags | ImGuiWindowFlags_NoBackground)) {
    if (ImGui::Button("Reset", kCornerButtonSize)) viewer.ClearLogs();
    if (ImGui::Button("Close", kCornerButtonSize)) viewer.Close();
  }
  ImGui::End();
  ImGui::PopStyleVar(2);
}

}  // namespace KQ::detail
