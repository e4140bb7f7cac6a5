// EditorFields: text kept on focus loss, numbers typed after one click or scrubbed on the label.
#include "game/editor/detail/editor_fields.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace Vorn::detail {

namespace {

// Draws the editor's text and number fields with ImGui and decides when an edit reaches its commit
// function. Text and Number both go through Field, which keeps the one edit under way in pending_.
// CommitPending delivers that edit when the field loses the keyboard, when another field takes it,
// when EndFrame finds the field was not drawn, or on Flush. A label drag bypasses pending_ and
// commits straight from scrub_. EndFrame must follow the fields, since it checks the seen flag and
// advances the frame number that Place compares with.
glm::vec2 ScreenPoint(ImVec2 min, ImVec2 max) {
  const float h = ImGui::GetIO().DisplaySize.y;
  // ImGui counts y from the top and FieldPlace from the bottom: on a display 1000 high, a rect
  // from y 100 to 120 has its centre at 890.
  return {(min.x + max.x) * 0.5f, h - (min.y + max.y) * 0.5f};
}

std::string Formatted(float value, const NumberSetup& setup) {
  char buf[48];
  std::snprintf(buf, sizeof buf, setup.format, setup.whole ? std::round(value) : value);
  return buf;
}

}  // namespace

std::optional<float> ParseNumberField(const std::string& text, const NumberSetup& setup) {
  const char* begin = text.c_str();
  while (*begin == ' ') ++begin;
  char* end = nullptr;
  float v = std::strtof(begin, &end);
  if (end == begin) return std::nullopt;
  // A unit typed after the number, as the field shows it ("9.0m"), is fine; anything else is not.
  while (*end == ' ' || *end == 'm') ++end;
  if (*end != '\0' || !std::isfinite(v)) return std::nullopt;
  // Rounding comes before the range test: with whole numbers up to 10, "10.4" becomes 10 and
  // passes, "10.6" becomes 11 and is refused rather than clamped.
  if (setup.whole) v = std::round(v);
  if (v < setup.min || v > setup.max) return std::nullopt;
  return v;
}

glm::vec2 EditorFields::Field(const char* id, const std::string& value, size_t capacity, float width, bool selectAll,
                              TextCommit commit) {
  // The ID also hashes the label pushed by the caller, so the shared "##text" and "##number" still
  // differ from field to field.
  const ImGuiID gid = ImGui::GetID(id);
  const bool editing = pending_ && pending_->id == gid;
  std::vector<char> buf(std::max<size_t>(capacity, 2), '\0');
  std::snprintf(buf.data(), buf.size(), "%s", editing ? pending_->text.c_str() : value.c_str());
  ImGui::SetNextItemWidth(width);
  // No EnterReturnsTrue: Enter ends the edit like any other loss of focus, and the typed text
  // is kept by this class rather than by the widget's return value.
  ImGui::InputText(id, buf.data(), buf.size(), selectAll ? ImGuiInputTextFlags_AutoSelectAll : 0);
  const glm::vec2 place = ScreenPoint(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
  if (ImGui::IsItemActive()) {
    if (!editing) {
      CommitPending();  // Tab from one field to the next hands the keyboard over in one frame
      pending_ = Pending{gid, value, buf.data(), std::move(commit), true};
    } else {
      pending_->text = buf.data();
      pending_->seen = true;
    }
  } else if (editing) {
    // The item has just gone inactive and buf holds its final text. After Escape that is the shown
    // value again, so CommitPending finds no difference and commits nothing.
    pending_->text = buf.data();
    CommitPending();
  }
  return place;
}

void EditorFields::Text(const char* label, const std::string& value, size_t capacity, float width, TextCommit commit) {
  ImGui::PushID(label);
  places_[label].field = Field("##text", value, capacity, width, false, std::move(commit));
  places_[label].frame = frame_;
  ImGui::PopID();
  ImGui::SameLine(0.0f, ImGui::GetStyle().ItemInnerSpacing.x);
  ImGui::TextUnformatted(label, ImGui::FindRenderedTextEnd(label));
  places_[label].label = ScreenPoint(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
}

void EditorFields::Number(const char* label, float value, const NumberSetup& setup, float width, NumberCommit commit) {
  ImGui::PushID(label);
  const char* labelEnd = ImGui::FindRenderedTextEnd(label);
  const ImVec2 textSize = ImGui::CalcTextSize(label, labelEnd);
  const ImVec2 at = ImGui::GetCursorScreenPos();
  const float frameH = ImGui::GetFrameHeight();
  // InvisibleButton does not accept a zero width, so an empty label still gets 8 pixels to grab.
  ImGui::InvisibleButton("##scrub", ImVec2(std::max(textSize.x, 8.0f), frameH));
  const ImGuiID scrubId = ImGui::GetItemID();
  const bool active = ImGui::IsItemActive();
  if (ImGui::IsItemHovered() || active) ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeEW);
  const ImU32 textColor = ImGui::GetColorU32(active ? ImGuiCol_ButtonActive : ImGuiCol_Text);
  ImGui::GetWindowDrawList()->AddText(ImVec2(at.x, at.y + (frameH - textSize.y) * 0.5f), textColor, label, labelEnd);
  // The underline says the label can be dragged.
  ImGui::GetWindowDrawList()->AddLine(ImVec2(at.x, at.y + frameH - 3.0f),
                                      ImVec2(at.x + textSize.x, at.y + frameH - 3.0f),
                                      ImGui::GetColorU32(ImGuiCol_TextDisabled), 1.0f);
  const glm::vec2 labelPoint = ScreenPoint(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
  if (ImGui::IsItemActivated()) {
    scrub_ = {scrubId, value, 0.0f};
    if (groupBegin_) groupBegin_();
  }
  if (active && scrub_.id == scrubId) {
    // Pixels add up from the value at the click, so whole numbers do not swallow slow drags: from
    // 3 at speed 0.05, 8 pixels give 3.4 and stay 3, 12 give 3.6 and become 4.
    scrub_.pixels += ImGui::GetIO().MouseDelta.x;
    float v = std::clamp(scrub_.start + scrub_.pixels * setup.speed, setup.min, setup.max);
    if (setup.whole) v = std::round(v);
    if (v != value && commit) commit(v);
  }
  if (ImGui::IsItemDeactivated()) {
    scrub_ = {};
    if (groupEnd_) groupEnd_();
  }
  ImGui::SameLine(0.0f, ImGui::GetStyle().ItemInnerSpacing.x);
  // Copied because the commit may run in a later frame, when the caller's setup is gone.
  const NumberSetup s = setup;
  const glm::vec2 fieldPoint =
      Field("##number", Formatted(value, setup), 48, width, true, [s, commit](const std::string& text) {
        if (auto v = ParseNumberField(text, s); v && commit) commit(*v);
      });
  ImGui::PopID();
  places_[label] = FieldPlace{fieldPoint, labelPoint, frame_};
}

void EditorFields::CommitPending() {
  if (!pending_) return;
  // Moved out and cleared before the call, so a commit that leads back here finds nothing pending
  // and cannot run twice.
  Pending p = std::move(*pending_);
  pending_.reset();
  if (p.text != p.shown && p.commit) p.commit(p.text);
}

void EditorFields::Mark(const std::string& label) {
  const glm::vec2 p = ScreenPoint(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
  places_[label] = FieldPlace{p, p, frame_};
}

void EditorFields::EndFrame() {
  if (pending_ && !pending_->seen) CommitPending();
  if (pending_) pending_->seen = false;
  ++frame_;
}

void EditorFields::Flush() { CommitPending(); }

std::optional<FieldPlace> EditorFields::Place(const std::string& label) const {
  auto it = places_.find(label);
  // EndFrame has already advanced frame_, so the last finished frame is frame_ - 1. Old entries
  // stay in the map and are told apart by this number.
  if (it == places_.end() || it->second.frame != frame_ - 1) return std::nullopt;
  return it->second;
}

}  // namespace Vorn::detail
