// EditorPanels: the editor's ImGui windows and its drawing over the stage plane.
#include "game/editor/detail/editor_panels.h"

#include <imgui.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/enum_text.h"
#include "engine/render/screen.h"
#include "engine/runtime/application.h"
#include "framework/text/text_manager.h"
#include "game/editor/detail/editor_fields.h"
#include "game/editor/stage_editor_scene.h"
#include "game/editor/stage_editor_session.h"
#include "game/editor/stage_picking.h"
#include "game/editor/stage_saver.h"
#include "game/editor/stage_warnings.h"
#include "game/ui/game_text.h"

namespace Vorn {

using detail::NumberSetup;

namespace {

constexpr float kToolbarHeight = EditorLayout::kToolbarHeight;
constexpr float kSideWidth = EditorLayout::kSideWidth;
constexpr float kMargin = EditorLayout::kMargin;
constexpr ImGuiWindowFlags kPanelFlags = ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove |
                                         ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse;

const ImU32 kGridMinor = IM_COL32(52, 73, 94, 28);
const ImU32 kGridMajor = IM_COL32(52, 73, 94, 60);
const ImU32 kAxis = IM_COL32(52, 73, 94, 140);
const ImU32 kTickText = IM_COL32(40, 55, 71, 220);
const ImU32 kViewFrame = IM_COL32(231, 76, 60, 150);
const ImU32 kSelect = IM_COL32(255, 152, 0, 255);
const ImU32 kHandle = IM_COL32(255, 255, 255, 255);
const ImU32 kAnchor = IM_COL32(0, 150, 136, 200);

ImVec2 Device(const StageEditorScene& scene, glm::vec2 stage) {
  const glm::vec2 screen = scene.StageToScreen(stage);
  const glm::vec2 d = engine::Screen::ToDevicePixel(screen, static_cast<float>(engine::Screen::Height()));
  return {d.x, d.y};
}

// A bullet whose text wraps at the panel's edge (BulletText would run past it and be cut).
void WrappedBullet(const std::string& text) {
  ImGui::Bullet();
  ImGui::TextWrapped("%s", text.c_str());
}

std::string Fmt(const char* f, double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, f, v);
  return buf;
}

constexpr auto kToolNames = engine::MakeEnumText<EditorTool>({
    {EditorTool::Select, "Select"},
    {EditorTool::Pin, "Pin"},
    {EditorTool::IronBall, "Iron ball"},
    {EditorTool::Ground, "Ground"},
    {EditorTool::Ledge, "Ledge"},
    {EditorTool::Wall, "Wall"},
    {EditorTool::Slope, "Slope"},
    {EditorTool::StartPoint, "Start"},
    {EditorTool::Goal, "Goal"},
});

// A screen text of the text table in use.
std::string Txt(GameTextType t) { return KQ::Text::TextManager::Get(t); }

// The texts are literals, so each view ends in a NUL.
const char* ToolName(EditorTool t) { return kToolNames.Text(t).data(); }

}  // namespace

void EditorPanels::Draw() {
  if (!session.HasDocument() || session.IsPlaying()) return;
  fields.SetUndoGroup(
      [this] {
        if (scene.widgetGroupOpen_) return;
        session.editor().BeginGroup();
        scene.widgetGroupOpen_ = true;
      },
      [this] {
        if (!scene.widgetGroupOpen_) return;
        session.editor().EndGroup();
        scene.widgetGroupOpen_ = false;
      });
  Overlay();
  Toolbar();
  StagePanel();
  SelectionPanel();
  ReportPanel();
  OfferPopup();
  DiscardPopup();
  fields.EndFrame();
}

detail::EditorFields::NumberCommit EditorPanels::SetNumber(std::function<void(StageNumbers&, float)> change) {
  StageEditorSession* s = &session;
  return [s, change](float v) {
    StageNumbers n = s->document().Numbers();
    change(n, v);
    s->editor().Edit([&](StageDocument& d) { return d.SetNumbers(n); });
  };
}

void EditorPanels::Overlay() {
  ImDrawList* dl = ImGui::GetBackgroundDrawList();
  const ImGuiIO& io = ImGui::GetIO();
  const glm::vec2 lo = scene.ScreenToStage({0.0f, 0.0f});
  const glm::vec2 hi = scene.ScreenToStage({io.DisplaySize.x, io.DisplaySize.y});
  const float viewHeight = hi.y - lo.y;
  const float major = TickSpacing(viewHeight);
  const EditorGrid& grid = session.grid();
  const float ppu = io.DisplaySize.y / viewHeight;
  // The finest of the snap step and the tick spacings whose lines stay far enough apart to read.
  float minor = major;
  for (float c : {grid.step, 0.5f, 1.0f, 2.0f, 5.0f})
    if (c > 0.0f && c < minor && c * ppu >= 14.0f && std::fabs(std::remainder(major, c)) < 1e-3f) minor = c;
  for (float x = std::floor(lo.x / minor) * minor; x <= hi.x; x += minor) {
    const bool axis = std::fabs(x) < 1e-3f;
    const bool isMajor = std::fabs(std::remainder(x, major)) < 1e-3f;
    dl->AddLine(Device(scene, {x, lo.y}), Device(scene, {x, hi.y}),
                axis      ? kAxis
                : isMajor ? kGridMajor
                          : kGridMinor,
                axis ? 2.0f : 1.0f);
  }
  for (float y = std::floor(lo.y / minor) * minor; y <= hi.y; y += minor) {
    const bool axis = std::fabs(y) < 1e-3f;
    const bool isMajor = std::fabs(std::remainder(y, major)) < 1e-3f;
    dl->AddLine(Device(scene, {lo.x, y}), Device(scene, {hi.x, y}),
                axis      ? kAxis
                : isMajor ? kGridMajor
                          : kGridMinor,
                axis ? 2.0f : 1.0f);
  }
  // Axis ticks in world units along the bottom and beside the left panel.
  const float bottom = io.DisplaySize.y - EditorLayout::kBottomBand;
  const float left = kSideWidth + 2.0f * kMargin;
  const float right = io.DisplaySize.x - kSideWidth - 2.0f * kMargin;
  dl->AddRectFilled({0.0f, bottom}, {io.DisplaySize.x, io.DisplaySize.y}, IM_COL32(255, 255, 255, 150));
  for (float x = std::ceil(lo.x / major) * major; x <= hi.x; x += major) {
    const ImVec2 p = Device(scene, {x, 0.0f});
    if (p.x < left || p.x > right) continue;
    dl->AddLine({p.x, bottom}, {p.x, bottom + 7.0f}, kAxis, 2.0f);
    dl->AddText({p.x + 3.0f, bottom + 3.0f}, kTickText, Fmt("%g", std::round(x)).c_str());
  }
  for (float y = std::ceil(lo.y / major) * major; y <= hi.y; y += major) {
    const ImVec2 p = Device(scene, {0.0f, y});
    if (p.y < kToolbarHeight + 10.0f || p.y > bottom - 10.0f) continue;
    dl->AddLine({left, p.y}, {left + 8.0f, p.y}, kAxis, 2.0f);
    dl->AddText({left + 11.0f, p.y - 9.0f}, kTickText, Fmt("%g", std::round(y)).c_str());
  }
  dl->AddText({io.DisplaySize.x - 150.0f, bottom + 3.0f}, kTickText, Fmt("grid lines: %g units", minor).c_str());
  // What the game's camera shows before it moves.
  dl->AddRect(Device(scene, {StageView::Min().x, StageView::Max().y}),
              Device(scene, {StageView::Max().x, StageView::Min().y}), kViewFrame, 0.0f, 0, 2.0f);
  dl->AddText(Device(scene, {StageView::Min().x + 0.3f, StageView::Max().y - 0.3f}), kViewFrame, "game view");

  // The selection: its outline, and handles on a slope's points.
  if (auto item = session.SelectedItem()) {
    const ItemOutline o = OutlineOf(*item);
    if (o.circle) {
      const ImVec2 c = Device(scene, o.center);
      const float r = Device(scene, o.center + glm::vec2(o.radius, 0.0f)).x - c.x;
      dl->AddCircle(c, r + 5.0f, kSelect, 32, 3.0f);
    } else if (!o.points.empty()) {
      std::vector<ImVec2> pts;
      for (glm::vec2 p : o.points) pts.push_back(Device(scene, p));
      dl->AddPolyline(pts.data(), static_cast<int>(pts.size()), kSelect, ImDrawFlags_Closed, 3.0f);
    }
    if (item->shape == SceneryShape::Slope && item->ref.kind == StageItemKind::Scenery)
      for (glm::vec2 p : o.points) {
        dl->AddCircleFilled(Device(scene, p), 6.0f, kHandle);
        dl->AddCircle(Device(scene, p), 6.0f, kSelect, 16, 2.0f);
      }
    for (const auto& [h, p] : BoxHandlePoints(*item)) {
      const ImVec2 c = Device(scene, p);
      dl->AddRectFilled({c.x - 5.0f, c.y - 5.0f}, {c.x + 5.0f, c.y + 5.0f}, kHandle);
      dl->AddRect({c.x - 5.0f, c.y - 5.0f}, {c.x + 5.0f, c.y + 5.0f}, kSelect, 0.0f, 0, 2.0f);
    }
    const ImVec2 at = Device(scene, item->position);
    dl->AddText({at.x + 14.0f, at.y + 10.0f}, kSelect, item->ref.name.c_str());
  }
  // Where a pin snaps to, while one is being placed or is selected.
  const bool pinInHand =
      scene.tool() == EditorTool::Pin || (session.selection() && session.selection()->kind == StageItemKind::Pin);
  if (pinInHand && grid.snap)
    for (glm::vec2 a : PinAnchorPoints(session.document())) dl->AddCircle(Device(scene, a), 4.0f, kAnchor, 12, 1.5f);
}

void EditorPanels::Toolbar() {
  const ImGuiIO& io = ImGui::GetIO();
  ImGui::SetNextWindowPos({0.0f, 0.0f});
  ImGui::SetNextWindowSize({io.DisplaySize.x, kToolbarHeight});
  ImGui::SetNextWindowBgAlpha(0.92f);
  if (ImGui::Begin("##toolbar", nullptr, kPanelFlags | ImGuiWindowFlags_NoTitleBar)) {
    StageEditor& e = session.editor();
    const StageDocument& d = session.document();
    ImGui::Text("Stage editor  %s%s", d.Master().ResourceName().c_str(), e.IsDirty() ? " *" : "");
    ImGui::SameLine();
    ImGui::TextDisabled("  %s", session.status().c_str());
    if (ImGui::Button("New")) RequestOpen("");
    ImGui::SameLine();
    if (ImGui::Button("Open")) {
      session.Catalogue().Refresh(session.contentDir());
      ImGui::OpenPopup("##open");
    }
    fields.Mark("Open");
    OpenList();
    ImGui::SameLine();
    if (ImGui::Button("Save")) session.Save();
    ImGui::SameLine();
    ImGui::BeginDisabled(!e.CanUndo());
    if (ImGui::Button("Undo")) scene.Undo();
    ImGui::EndDisabled();
    ImGui::SameLine();
    ImGui::BeginDisabled(!e.CanRedo());
    if (ImGui::Button("Redo")) scene.Redo();
    ImGui::EndDisabled();
    ImGui::SameLine();
    if (ImGui::Button("Play (F5)")) scene.TogglePlay();
    ImGui::SameLine();
    if (ImGui::Button("Check")) session.RunCheck();
    ImGui::SameLine();
    ImGui::Checkbox("Snap (G)", &session.grid().snap);
    ImGui::SameLine();
    EditorGrid* grid = &session.grid();
    fields.Number((Txt(GameTextType::EditorGridStep) + "##grid").c_str(), grid->step, {0.01f, 0.05f, 10.0f, "%.2f"},
                  44.0f, [grid](float v) { grid->step = v; });
    ImGui::SameLine();
    ImGui::TextDisabled("|  Place:");
    for (EditorTool t : {EditorTool::Pin, EditorTool::IronBall, EditorTool::Ledge, EditorTool::Wall, EditorTool::Slope,
                         EditorTool::Ground, EditorTool::StartPoint, EditorTool::Goal}) {
      ImGui::SameLine();
      const bool on = scene.tool() == t;
      if (on) ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive));
      if (ImGui::Button(ToolName(t))) scene.SetTool(on ? EditorTool::Select : t);
      if (on) ImGui::PopStyleColor();
    }
    ImGui::SameLine();
    ImGui::BeginDisabled(!session.selection());
    if (ImGui::Button("Duplicate")) scene.DuplicateSelection();
    ImGui::SameLine();
    if (ImGui::Button("Delete")) scene.DeleteSelection();
    ImGui::EndDisabled();
  }
  ImGui::End();
}

namespace {

constexpr float kThumbW = 112.0f;
constexpr float kThumbH = kThumbW * 750.0f / 1334.0f;

// A stage's layout in a small frame: the game's first view mapped onto [lo, hi].
void DrawThumbnail(ImDrawList* dl, const StageThumbnail& t, ImVec2 lo, ImVec2 hi) {
  dl->AddRectFilled(lo, hi, IM_COL32(214, 234, 248, 255), 3.0f);
  const glm::vec2 span = t.viewMax - t.viewMin;
  auto at = [&](glm::vec2 p) {
    const glm::vec2 f = (p - t.viewMin) / span;
    return ImVec2(lo.x + f.x * (hi.x - lo.x), hi.y - f.y * (hi.y - lo.y));
  };
  dl->PushClipRect(lo, hi, true);
  for (const StageThumbnail::Box& b : t.boxes) {
    const ImU32 c = b.shape == SceneryShape::Ground ? IM_COL32(120, 170, 90, 255)
                    : b.shape == SceneryShape::Wall ? IM_COL32(140, 150, 160, 255)
                                                    : IM_COL32(170, 130, 90, 255);
    dl->AddRectFilled(at({b.min.x, b.max.y}), at({b.max.x, b.min.y}), c);
  }
  for (const auto& slope : t.slopes) {
    std::vector<ImVec2> pts;
    for (glm::vec2 p : slope) pts.push_back(at(p));
    if (pts.size() >= 3) dl->AddConvexPolyFilled(pts.data(), static_cast<int>(pts.size()), IM_COL32(170, 130, 90, 255));
  }
  for (glm::vec2 p : t.pins) dl->AddCircleFilled(at(p), 2.0f, IM_COL32(40, 55, 71, 255));
  for (glm::vec2 p : t.ironBalls) dl->AddCircleFilled(at(p), 3.5f, IM_COL32(70, 70, 80, 255));
  if (t.start) dl->AddCircleFilled(at(*t.start), 3.0f, IM_COL32(33, 150, 243, 255));
  if (t.goal) dl->AddCircleFilled(at(*t.goal), 3.0f, IM_COL32(233, 30, 99, 255));
  dl->PopClipRect();
  dl->AddRect(lo, hi, IM_COL32(52, 73, 94, 160), 3.0f);
}

}  // namespace

void EditorPanels::OpenList() {
  const ImGuiIO& io = ImGui::GetIO();
  const ImVec2 size(560.0f, std::min(560.0f, io.DisplaySize.y - kToolbarHeight - 40.0f));
  ImGui::SetNextWindowSize(size);
  ImGui::SetNextWindowPos({kMargin + 60.0f, kToolbarHeight - 20.0f});
  ImGui::SetNextWindowBgAlpha(0.98f);
  if (!ImGui::BeginPopup("##open")) return;
  ImGui::TextUnformatted(Txt(GameTextType::EditorOpenTitle).c_str());
  ImGui::Separator();
  const std::string notListed = Txt(GameTextType::EditorOpenNotListed);
  // The list scrolls inside the popup (wheel or drag on its scroll bar); the popup stays on screen.
  ImGui::BeginChild("##stages", ImVec2(0.0f, 0.0f), false);
  const float rowH = kThumbH + 8.0f;
  ImGuiListClipper clipper;
  const auto& entries = session.Catalogue().Entries();
  clipper.Begin(static_cast<int>(entries.size()), rowH + ImGui::GetStyle().ItemSpacing.y);
  while (clipper.Step())
    for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
      const StageListEntry& e = entries[static_cast<size_t>(i)];
      ImGui::PushID(e.name.c_str());
      const ImVec2 top = ImGui::GetCursorScreenPos();
      const bool current = e.name == session.document().Master().ResourceName();
      if (ImGui::Selectable("##row", current, 0, ImVec2(0.0f, rowH))) {
        RequestOpen(e.name);
        ImGui::CloseCurrentPopup();
      }
      fields.Mark("open " + e.name);
      ImDrawList* dl = ImGui::GetWindowDrawList();
      const ImVec2 lo(top.x + 4.0f, top.y + 4.0f), hi(lo.x + kThumbW, lo.y + kThumbH);
      // Made here, for the rows shown only: the first sight of a long list reads a screenful.
      if (const auto& thumbnail = session.Catalogue().Thumbnail(static_cast<size_t>(i)))
        DrawThumbnail(dl, *thumbnail, lo, hi);
      else
        dl->AddRect(lo, hi, IM_COL32(231, 76, 60, 200), 3.0f);
      const float textX = hi.x + 12.0f;
      const std::string number = e.stageNo ? std::to_string(*e.stageNo) : "-";
      dl->AddText(ImGui::GetFont(), 26.0f, ImVec2(textX, top.y + 6.0f), ImGui::GetColorU32(ImGuiCol_Text),
                  number.c_str());
      const float nameX = textX + 52.0f;
      dl->AddText(ImVec2(nameX, top.y + 6.0f), ImGui::GetColorU32(ImGuiCol_Text), e.name.c_str());
      const std::string& note = e.stageNo ? e.comment : notListed;
      const float wrap = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x - nameX;
      dl->AddText(ImGui::GetFont(), ImGui::GetFontSize(), ImVec2(nameX, top.y + 28.0f),
                  ImGui::GetColorU32(ImGuiCol_TextDisabled), note.c_str(), nullptr, wrap);
      ImGui::PopID();
    }
  clipper.End();
  ImGui::EndChild();
  ImGui::EndPopup();
}

void EditorPanels::StagePanel() {
  const ImGuiIO& io = ImGui::GetIO();
  ImGui::SetNextWindowPos({kMargin, kToolbarHeight + kMargin});
  ImGui::SetNextWindowSize(
      {kSideWidth, io.DisplaySize.y - kToolbarHeight - 2.0f * kMargin - EditorLayout::kBottomBand});
  ImGui::SetNextWindowBgAlpha(0.88f);
  if (ImGui::Begin("Stage", nullptr, kPanelFlags)) {
    StageEditor& e = session.editor();
    const StageDocument& d = session.document();
    const StageNumbers n = d.Numbers();
    fields.Number("Rope budget", n.maxRopeLength, {0.05f, 0.5f, 200.0f, "%.1fm"}, 80.0f,
                  SetNumber([](StageNumbers& m, float v) { m.maxRopeLength = v; }));
    fields.Number("Single-rope limit", n.maxRopeLengthAtOnce, {0.05f, 0.5f, 100.0f, "%.1fm"}, 80.0f,
                  SetNumber([](StageNumbers& m, float v) { m.maxRopeLengthAtOnce = v; }));
    fields.Number("Character mass", n.charaMass, {0.005f, 0.05f, 50.0f, "%.2f"}, 80.0f,
                  SetNumber([](StageNumbers& m, float v) { m.charaMass = v; }));
    ImGui::TextDisabled("Rope strength by length");
    std::optional<size_t> removeRow;
    for (size_t i = 0; i < n.ropeStrength.size(); ++i) {
      ImGui::PushID(static_cast<int>(i));
      fields.Number((Txt(GameTextType::EditorLengthFrom) + "##len").c_str(), n.ropeStrength[i].lengthThreshold,
                    {0.05f, 0.0f, 100.0f, "%.1fm"}, 60.0f, SetNumber([i](StageNumbers& m, float v) {
                      if (i < m.ropeStrength.size()) m.ropeStrength[i].lengthThreshold = v;
                    }));
      ImGui::SameLine();
      fields.Number((Txt(GameTextType::EditorStrength) + "##str").c_str(), n.ropeStrength[i].strength,
                    {2.0f, 0.0f, 100000.0f, "%.0f"}, 60.0f, SetNumber([i](StageNumbers& m, float v) {
                      if (i < m.ropeStrength.size()) m.ropeStrength[i].strength = v;
                    }));
      ImGui::SameLine();
      if (ImGui::SmallButton("x")) removeRow = i;
      ImGui::PopID();
    }
    if (removeRow) {
      StageNumbers m = n;
      m.ropeStrength.erase(m.ropeStrength.begin() + static_cast<std::ptrdiff_t>(*removeRow));
      e.Edit([&](StageDocument& doc) { return doc.SetNumbers(m); });
    }
    if (ImGui::SmallButton("+ row")) {
      StageNumbers m = n;
      m.ropeStrength.push_back({m.ropeStrength.empty() ? 0.0f : m.ropeStrength.back().lengthThreshold + 2.0f, 100.0f});
      e.Edit([&](StageDocument& doc) { return doc.SetNumbers(m); });
    }

    ImGui::Separator();
    ImGui::TextDisabled("Stage master entry");
    const StageMaster::Param m = d.Master();
    // Each change is made on the entry as it is when the field commits.
    StageEditorSession* ses = &session;
    auto setMaster = [ses](std::function<void(StageMaster::Param&)> change) {
      StageMaster::Param p = ses->document().Master();
      change(p);
      ses->editor().Edit([&](StageDocument& doc) { return doc.SetMaster(p); });
    };
    fields.Number(
        "Stage number", static_cast<float>(m.StageNo()), {0.05f, 1.0f, 9999.0f, "%.0f", true}, 80.0f,
        [setMaster](float v) { setMaster([v](StageMaster::Param& p) { p.SetStageNo(static_cast<int>(v)); }); });
    fields.Text("Resource", m.ResourceName(), 65, 150.0f, [setMaster, ses](const std::string& name) {
      if (!IsPlainStageName(name)) {
        ses->SetStatus(Txt(GameTextType::EditorResourceNameRule));
        return;
      }
      setMaster([&](StageMaster::Param& p) { p.SetResourceName(name); });
    });
    bool isRandom = m.IsRandom();
    if (ImGui::Checkbox("Random", &isRandom)) setMaster([&](StageMaster::Param& p) { p.SetIsRandom(isRandom); });
    fields.Text("Comment", m.Comment(), 256, 190.0f,
                [setMaster](const std::string& c) { setMaster([&](StageMaster::Param& p) { p.SetComment(c); }); });

    ImGui::Separator();
    ImGui::TextDisabled("Recorded solution");
    const auto ropes = d.Solution();
    const auto broken = d.BrokenSolutionRopes();
    if (ropes.empty()) ImGui::TextWrapped("None: play the stage (F5) and win it to record one.");
    for (size_t i = 0; i < ropes.size(); ++i) {
      const bool bad = std::find(broken.begin(), broken.end(), i) != broken.end();
      if (bad)
        ImGui::TextColored({0.95f, 0.4f, 0.35f, 1.0f}, "%zu. %s > %s (no such pin)", i + 1, ropes[i].from.c_str(),
                           ropes[i].to.c_str());
      else
        ImGui::Text("%zu. %s > %s", i + 1, ropes[i].from.c_str(), ropes[i].to.c_str());
    }
  }
  ImGui::End();
}

void EditorPanels::SelectionPanel() {
  const ImGuiIO& io = ImGui::GetIO();
  ImGui::SetNextWindowPos({io.DisplaySize.x - kSideWidth - kMargin, kToolbarHeight + kMargin});
  ImGui::SetNextWindowSize({kSideWidth, 350.0f});
  ImGui::SetNextWindowBgAlpha(0.88f);
  if (ImGui::Begin("Selected", nullptr, kPanelFlags)) {
    auto item = session.SelectedItem();
    if (!item) {
      ImGui::TextWrapped("Click to select, drag to move. Drag the empty plane to pan.");
      ImGui::Spacing();
      ImGui::TextDisabled("Keys");
      static constexpr const char* kKeys[][2] = {{"Z, Ctrl+Z", "undo"},     {"Y, Ctrl+Y", "redo"}, {"Ctrl+S", "save"},
                                                 {"F5, P", "play / stop"},  {"Del", "delete"},     {"D", "duplicate"},
                                                 {"G", "grid snap on/off"}, {"arrows", "pan"},     {"wheel", "zoom"},
                                                 {"Shift+drag", "pan"}};
      if (ImGui::BeginTable("keys", 2)) {
        for (const auto& k : kKeys) {
          ImGui::TableNextColumn();
          ImGui::TextUnformatted(k[0]);
          ImGui::TableNextColumn();
          ImGui::TextUnformatted(k[1]);
        }
        ImGui::EndTable();
      }
    } else {
      StageEditor& e = session.editor();
      const StageItemRef ref = item->ref;
      ImGui::Text("%s  %s", StageItemKindName(ref.kind), ref.name.c_str());
      // Each item's fields are its own: a field typed into keeps its text for the item it was
      // typed for when the selection moves on.
      ImGui::PushID(static_cast<int>(ref.kind));
      ImGui::PushID(ref.name.c_str());
      StageEditorSession* ses = &session;
      // The item's values as they are when a field commits (a label drag commits every frame).
      auto current = [ses, ref]() { return ses->document().Item(ref); };
      fields.Text("Name", ref.name, 65, 150.0f, [ses, ref](const std::string& name) {
        if (ses->editor().Edit([&](StageDocument& d) { return d.Rename(ref, name); })) {
          if (ses->selection() == std::optional<StageItemRef>(ref)) ses->selection() = StageItemRef{ref.kind, name};
        } else {
          ses->SetStatus("That name is taken or not a plain name");
        }
      });
      const NumberSetup place{0.02f, -500.0f, 500.0f, "%.2f"};
      auto moveAxis = [ses, ref, current](int axis) {
        return [ses, ref, current, axis](float v) {
          auto it = current();
          if (!it) return;
          glm::vec2 p = it->position;
          p[axis] = v;
          ses->editor().Edit([&](StageDocument& d) { return d.Move(ref, p); });
        };
      };
      fields.Number("x##pos", item->position.x, place, 70.0f, moveAxis(0));
      ImGui::SameLine();
      fields.Number("y##pos", item->position.y, place, 70.0f, moveAxis(1));
      ImGui::SameLine();
      ImGui::TextUnformatted("Position");
      if (ref.kind == StageItemKind::Pin && item->radius > 0.0f)
        fields.Number("Collider radius", item->radius, {0.005f, 0.05f, 5.0f, "%.2f"}, 70.0f, [ses, ref](float r) {
          ses->editor().Edit([&](StageDocument& d) { return d.SetPinRadius(ref, r); });
        });
      if (item->size.x > 0.0f && ref.kind != StageItemKind::StartPoint && ref.kind != StageItemKind::Goal) {
        auto sizeAxis = [ses, ref, current](int axis) {
          return [ses, ref, current, axis](float v) {
            auto it = current();
            if (!it) return;
            glm::vec2 sz = it->size;
            sz[axis] = v;
            ses->editor().Edit([&](StageDocument& d) { return d.SetSize(ref, sz); });
          };
        };
        const NumberSetup extent{0.02f, 0.05f, 200.0f, "%.2f"};
        fields.Number("w##size", item->size.x, extent, 70.0f, sizeAxis(0));
        ImGui::SameLine();
        fields.Number("h##size", item->size.y, extent, 70.0f, sizeAxis(1));
        ImGui::SameLine();
        ImGui::TextUnformatted("Size");
      }
      if (ref.kind == StageItemKind::IronBall)
        fields.Number("Mass", item->mass, {0.05f, 0.1f, 1000.0f, "%.1f"}, 70.0f,
                      [ses, ref](float m) { ses->editor().Edit([&](StageDocument& d) { return d.SetMass(ref, m); }); });
      if (ref.kind == StageItemKind::StartPoint) {
        int facing = item->facingRight ? 1 : 0;
        ImGui::TextUnformatted("Walks");
        ImGui::SameLine();
        bool f = ImGui::RadioButton("left", &facing, 0);
        ImGui::SameLine();
        f |= ImGui::RadioButton("right", &facing, 1);
        if (f) e.Edit([&](StageDocument& d) { return d.SetFacingRight(ref, facing == 1); });
      }
      if (ref.kind == StageItemKind::Scenery) {
        if (item->shape != SceneryShape::Slope) {
          int shape = static_cast<int>(item->shape);
          ImGui::TextUnformatted("Kind");
          bool f = false;
          for (SceneryShape s : {SceneryShape::Ground, SceneryShape::Ledge, SceneryShape::Wall}) {
            ImGui::SameLine();
            f |= ImGui::RadioButton(SceneryShapeName(s), &shape, static_cast<int>(s));
          }
          if (f) e.Edit([&](StageDocument& d) { return d.SetSceneryShape(ref, static_cast<SceneryShape>(shape)); });
        } else {
          ImGui::TextDisabled("Points (relative; drag the white handles)");
          int remove = -1, add = -1;
          for (size_t i = 0; i < item->points.size(); ++i) {
            ImGui::PushID(static_cast<int>(i));
            auto pointAxis = [ses, ref, current, i](int axis) {
              return [ses, ref, current, i, axis](float v) {
                auto it = current();
                if (!it || i >= it->points.size()) return;
                glm::vec2 p = it->points[i];
                p[axis] = v;
                ses->editor().Edit([&](StageDocument& d) { return d.MovePoint(ref, i, p); });
              };
            };
            const NumberSetup rel{0.02f, -100.0f, 100.0f, "%.2f"};
            fields.Number("x##p", item->points[i].x, rel, 60.0f, pointAxis(0));
            ImGui::SameLine();
            fields.Number("y##p", item->points[i].y, rel, 60.0f, pointAxis(1));
            ImGui::SameLine();
            if (ImGui::SmallButton("+")) add = static_cast<int>(i) + 1;
            ImGui::SameLine();
            if (ImGui::SmallButton("x")) remove = static_cast<int>(i);
            ImGui::PopID();
          }
          if (add >= 0) {
            const glm::vec2 a = item->points[add - 1], b = item->points[add % item->points.size()];
            e.Edit([&](StageDocument& d) { return d.AddPoint(ref, add, (a + b) * 0.5f); });
          }
          if (remove >= 0) e.Edit([&](StageDocument& d) { return d.RemovePoint(ref, remove); });
        }
      }
      if (ImGui::Button("Duplicate (D)")) scene.DuplicateSelection();
      ImGui::SameLine();
      if (ImGui::Button("Delete (Del)")) scene.DeleteSelection();
      ImGui::PopID();
      ImGui::PopID();
    }
  }
  ImGui::End();
}

void EditorPanels::ReportPanel() {
  const ImGuiIO& io = ImGui::GetIO();
  const float top = kToolbarHeight + 2.0f * kMargin + 350.0f;
  ImGui::SetNextWindowPos({io.DisplaySize.x - kSideWidth - kMargin, top});
  ImGui::SetNextWindowSize({kSideWidth, io.DisplaySize.y - top - kMargin - EditorLayout::kBottomBand});
  ImGui::SetNextWindowBgAlpha(0.88f);
  if (ImGui::Begin("Warnings and checks", nullptr, kPanelFlags)) {
    const auto& reasons = session.saveReasons();
    if (!reasons.empty()) {
      ImGui::TextColored({0.95f, 0.4f, 0.35f, 1.0f}, "Not saved:");
      for (const std::string& r : reasons) WrappedBullet(r);
      ImGui::Separator();
    }
    const auto& warnings = session.Warnings();
    ImGui::TextDisabled("Warnings (%zu)", warnings.size());
    for (const StageWarning& w : warnings) {
      ImGui::PushID(&w);
      ImGui::TextColored({0.95f, 0.7f, 0.25f, 1.0f}, "!");
      ImGui::SameLine();
      ImGui::TextWrapped("%s", w.text.c_str());
      if (w.item && ImGui::IsItemClicked()) session.selection() = *w.item;
      ImGui::PopID();
    }
    ImGui::Separator();
    StageCheckRunner& c = session.checker();
    ImGui::TextDisabled("Checker");
    ImGui::SameLine();
    if (ImGui::SmallButton("run")) session.RunCheck();
    const bool stale = session.checkedRevision() != 0 && session.checkedRevision() != session.document().Revision();
    switch (c.state()) {
      case StageCheckRunner::State::Idle:
        ImGui::TextWrapped("Not run yet for this stage.");
        break;
      case StageCheckRunner::State::NotBuilt:
        ImGui::TextWrapped("checker not built");
        break;
      case StageCheckRunner::State::Running:
        ImGui::TextWrapped("Checking...");
        break;
      case StageCheckRunner::State::Failed:
        ImGui::TextWrapped("Checker failed: %s", c.error().c_str());
        break;
      case StageCheckRunner::State::Done: {
        const StageCheckVerdict& v = c.verdict();
        if (v.pass)
          ImGui::TextColored({0.35f, 0.8f, 0.4f, 1.0f}, "PASS%s", stale ? " (before the last edits)" : "");
        else
          ImGui::TextColored({0.95f, 0.4f, 0.35f, 1.0f}, "FAIL%s", stale ? " (before the last edits)" : "");
        for (const std::string& r : v.reasons) WrappedBullet(r);
        for (const StageCheckRunLine& r : v.runs)
          ImGui::TextWrapped("%s: %s at frame %ld, %.1fm spent", r.label.c_str(), r.result.c_str(), r.frame,
                             r.ropeSpent);
        break;
      }
    }
  }
  ImGui::End();
}

void EditorPanels::RequestOpen(const std::string& name) {
  if (session.editor().IsDirty()) {
    scene.pendingOpen_ = name;
    return;
  }
  if (name.empty())
    session.NewStage();
  else
    session.Open(name);
}

void EditorPanels::DiscardPopup() {
  if (!scene.pendingOpen_ && !scene.pendingQuit_) return;
  const ImGuiIO& io = ImGui::GetIO();
  ImGui::SetNextWindowPos({io.DisplaySize.x * 0.5f, io.DisplaySize.y * 0.4f}, ImGuiCond_Always, {0.5f, 0.5f});
  if (ImGui::Begin(
          "Unsaved edits", nullptr,
          ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse)) {
    ImGui::Text("%s has edits that are not saved.", session.document().Master().ResourceName().c_str());
    if (scene.pendingQuit_) {
      if (ImGui::Button("Discard them and quit")) engine::Application::Quit();
      ImGui::SameLine();
      if (ImGui::Button("Keep editing")) scene.pendingQuit_ = false;
    } else if (ImGui::Button("Discard them")) {
      const std::string name = *scene.pendingOpen_;
      scene.pendingOpen_.reset();
      if (name.empty())
        session.NewStage();
      else
        session.Open(name);
    }
    if (!scene.pendingQuit_) {
      ImGui::SameLine();
      if (ImGui::Button("Keep editing")) scene.pendingOpen_.reset();
    }
  }
  ImGui::End();
}

void EditorPanels::OfferPopup() {
  const auto& offer = session.offeredSolution();
  if (!offer) return;
  const ImGuiIO& io = ImGui::GetIO();
  ImGui::SetNextWindowPos({io.DisplaySize.x * 0.5f, io.DisplaySize.y * 0.4f}, ImGuiCond_Always, {0.5f, 0.5f});
  if (ImGui::Begin(
          "Won: store the solution?", nullptr,
          ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse)) {
    const bool same = *offer == session.document().Solution();
    ImGui::TextUnformatted(same ? "The play was won with the recorded solution:"
                                : "The play was won with these ropes:");
    for (size_t i = 0; i < offer->size(); ++i)
      ImGui::BulletText("%s > %s", (*offer)[i].from.c_str(), (*offer)[i].to.c_str());
    if (ImGui::Button("Store as the solution")) session.AcceptOfferedSolution();
    ImGui::SameLine();
    if (ImGui::Button("Dismiss")) session.DismissOfferedSolution();
  }
  ImGui::End();
}

}  // namespace Vorn
