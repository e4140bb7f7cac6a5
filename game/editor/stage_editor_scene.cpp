// StageEditorScene: building the stage as the game does, the camera, and editing by pointer and keys.
#include "game/editor/stage_editor_scene.h"

#include <imgui.h>

#include "engine/core/field_reader.h"
#include "engine/core/find.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/runtime/application.h"
#include "engine/rx/object_streams.h"
#include "game/editor/detail/editor_panels.h"
#include "game/editor/stage_editor_session.h"
#include "game/editor/stage_picking.h"
#include "game/editor/stage_warnings.h"
#include "game/stage/player_controller.h"
#include "game/stage/stage_controller.h"

namespace Vorn {

namespace {

StageEditorSession& S() { return StageEditorSession::Instance(); }

// Ctrl (or the command key) held, as the GUI saw it; headless there is none.
bool CtrlHeld() {
  if (!engine::Gui::IsHosted()) return false;
  const ImGuiIO& io = ImGui::GetIO();
  return io.KeyCtrl || io.KeySuper;
}

// A modifier that turns a drag on an object into a pan (one mouse button + a key).
bool PanKeyHeld() {
  if (!engine::Gui::IsHosted()) return false;
  const ImGuiIO& io = ImGui::GetIO();
  return io.KeyShift || ImGui::IsKeyDown(ImGui::GetKeyIndex(ImGuiKey_Space));
}

// Where an item dragged or placed at p lands: pins on the authoring places beside a box's top
// corner when one is near, everything else (and pins away from boxes) on the grid.
glm::vec2 Snapped(StageItemKind kind, glm::vec2 p) {
  const EditorGrid& g = S().grid();
  if (!g.snap) return p;
  if (kind == StageItemKind::Pin)
    if (auto anchor = SnapPinToLedge(S().document(), p)) return *anchor;
  return SnapToGrid(p, g.step);
}

// A duplicate lands one grid step or a unit to the right, so it is seen and stays on the grid.
glm::vec2 DuplicateOffset() {
  const EditorGrid& g = S().grid();
  return {g.snap ? std::max(g.step, 1.0f) : 1.0f, 0.0f};
}

}  // namespace

StageEditorScene::StageEditorScene() : fields_(std::make_unique<detail::EditorFields>()) {}
StageEditorScene::~StageEditorScene() = default;

std::optional<glm::vec2> StageEditorScene::FieldPoint(const std::string& label) const {
  auto p = fields_->Place(label);
  return p ? std::optional<glm::vec2>(p->field) : std::nullopt;
}

std::optional<glm::vec2> StageEditorScene::FieldLabelPoint(const std::string& label) const {
  auto p = fields_->Place(label);
  return p ? std::optional<glm::vec2>(p->label) : std::nullopt;
}

void StageEditorScene::ReadFields(engine::FieldReader& reader) {
  camera_ = reader.Handle<engine::Camera>("mainCamera");
  stageHolder_ = reader.Handle<engine::Transform>("stageHolderTr");
}

void StageEditorScene::Start() {
  S().EnsureOpen();
  ApplyView();
  Rebuild();
  update_ = engine::rx::UpdateAsObservable(*this).Subscribe([this] { Tick(); });
  if (engine::Gui::IsHosted()) pass_ = engine::Gui::AddPass(*this, [this] { Draw(); });
  // Closing the window (Escape, its close button) with unsaved edits asks first, here and
  // during a play run (which holds the close until the editor is back).
  engine::Application::SetCloseGuard([] {
    if (!S().HasDocument() || !S().editor().IsDirty()) return true;
    if (auto* scene = engine::FindObjectOfType<StageEditorScene>()) scene->pendingQuit_ = true;
    return false;
  });
}

void StageEditorScene::OnDestroy() {
  // Text typed into a field when the scene changes (Play) is kept, as any loss of focus keeps it.
  if (S().HasDocument()) fields_->Flush();
  // A drag or a field edit cut off by the scene change must not leave the history grouped.
  if (S().HasDocument())
    while (S().editor().InGroup()) S().editor().EndGroup();
}

glm::vec2 StageEditorScene::ScreenToStage(glm::vec2 screen) const {
  engine::Camera* cam = camera_.Get();
  if (!cam) return screen;
  const float depth = -cam->GetTransform().Position().z;
  return glm::vec2(cam->ScreenToWorldPoint({screen.x, screen.y, depth}));
}

glm::vec2 StageEditorScene::StageToScreen(glm::vec2 stage) const {
  engine::Camera* cam = camera_.Get();
  if (!cam) return stage;
  return glm::vec2(cam->WorldToScreenPoint({stage.x, stage.y, 0.0f}));
}

void StageEditorScene::ApplyView() {
  engine::Camera* cam = camera_.Get();
  if (!cam) return;
  if (!S().IsViewFitted()) {
    // First sight of a stage: the game's view of it, in the room between the panels.
    S().MarkViewFitted();
    const glm::vec2 screen(static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height()));
    using L = EditorLayout;
    const glm::vec2 freeMin(L::kSideWidth + 2.0f * L::kMargin, L::kBottomBand);
    const glm::vec2 freeMax(screen.x - L::kSideWidth - 2.0f * L::kMargin, screen.y - L::kToolbarHeight - L::kMargin);
    S().view() = EditorView::Fit(StageView::Min(), StageView::Max(), freeMin, freeMax, screen);
  }
  const EditorView& v = S().view();
  cam->GetTransform().SetPosition({v.center.x, v.center.y, -10.0f});
  cam->SetOrthographicSize(v.halfHeight);
}

void StageEditorScene::Rebuild() {
  if (!S().HasDocument()) return;
  const uint64_t revision = S().document().Revision();
  // Once per revision, placed or not: a stage the game refuses would log its errors every frame.
  if (revision == builtRevision_ && S().DocumentSerial() == builtSerial_) return;
  builtRevision_ = revision;
  builtSerial_ = S().DocumentSerial();
  // Gone at once, not at the frame's end: the old and the new stage must never draw together.
  if (engine::GameObject* old = stage_.Get()) engine::DestroyImmediate(old);
  stage_ = {};
  // What the game logs as errors placing the stage goes to the warnings panel too.
  std::vector<std::string> errors;
  const int sink = engine::Log::AddSink([&errors](engine::LogLevel level, const std::string& line) {
    if (level == engine::LogLevel::Error || level == engine::LogLevel::Exception) errors.push_back(line);
  });
  PlaceStage();
  engine::Log::RemoveSink(sink);
  S().SetLoadErrors(revision, std::move(errors));
}

void StageEditorScene::PlaceStage() {
  auto stageTemplate = S().document().MakeTemplate();
  if (!stageTemplate) return;
  engine::GameObject* go = engine::Instantiate(*stageTemplate, stageHolder_.Get(), false);
  if (!go) {
    engine::Log::Error("Stage editor: the game cannot place " + S().document().Master().ResourceName());
    return;
  }
  stage_ = go->GetRef();
  StageController* sc = go->GetComponent<StageController>();
  if (!sc) {
    engine::Log::Error("Stage editor: the stage root has no Vorn.StageController");
    return;
  }
  // The game's own set-up, so the stage looks as it does on the title screen.
  sc->Initialize();
  engine::Transform* start = sc->PlayerStartPointTr();
  // Loaded once: a drag rebuilds the stage every frame it moves something.
  if (!playerTemplate_) playerTemplate_ = engine::Resources::LoadTemplate("Player");
  if (!start || !playerTemplate_) return;
  engine::GameObject* p = engine::Instantiate(*playerTemplate_, start, false);
  if (PlayerController* pc = p ? p->GetComponent<PlayerController>() : nullptr) {
    pc->Initialize(sc->CharaMass());
    pc->GetTransform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    pc->AdjustCharaDirection();
  }
}

void StageEditorScene::Tick() {
  StageEditorSession& s = S();
  s.checker().Poll();
  if (!s.HasDocument() || s.IsPlaying()) return;
  HandleKeys();
  if (s.IsPlaying()) return;
  HandlePointer();
  // Panel edits that ended without the widget's deactivation (the panel closed under it).
  if (widgetGroupOpen_ && engine::Gui::IsHosted() && !ImGui::IsAnyItemActive()) {
    widgetGroupOpen_ = false;
    s.editor().EndGroup();
  }
  if (s.selection() && !s.SelectedItem()) s.selection().reset();
  ApplyView();
  Rebuild();
}

void StageEditorScene::Undo() {
  if (S().editor().Undo()) S().SetStatus("Undo");
}
void StageEditorScene::Redo() {
  if (S().editor().Redo()) S().SetStatus("Redo");
}

void StageEditorScene::DeleteSelection() {
  StageEditorSession& s = S();
  if (!s.selection()) return;
  const StageItemRef ref = *s.selection();
  if (s.editor().Edit([&](StageDocument& d) { return d.Delete(ref); })) {
    s.selection().reset();
    s.SetStatus("Deleted " + ref.name);
  }
}

void StageEditorScene::DuplicateSelection() {
  StageEditorSession& s = S();
  if (!s.selection()) return;
  const StageItemRef ref = *s.selection();
  auto copy = s.editor().Edit([&](StageDocument& d) { return d.Duplicate(ref, DuplicateOffset()); });
  if (copy) {
    s.selection() = *copy;
    s.SetStatus("Duplicated " + ref.name + " as " + copy->name);
  }
}

void StageEditorScene::ToggleGrid() {
  S().grid().snap = !S().grid().snap;
  S().SetStatus(S().grid().snap ? "Grid snapping on" : "Grid snapping off");
}

void StageEditorScene::TogglePlay() {
  if (drag_ != Drag::None) return;
  S().StartPlay();
}

void StageEditorScene::HandleKeys() {
  using engine::Input;
  if (engine::Gui::WantsKeyboard()) return;
  const bool ctrl = CtrlHeld();
  if (Input::GetKeyDown("z")) Undo();
  if (Input::GetKeyDown("y")) Redo();
  if (ctrl && Input::GetKeyDown("s")) S().Save();
  if (Input::GetKeyDown("delete") || Input::GetKeyDown("backspace")) DeleteSelection();
  if (Input::GetKeyDown("d")) DuplicateSelection();
  if (Input::GetKeyDown("g")) ToggleGrid();
  // Arrow keys pan a fifth of the view.
  EditorView& v = S().view();
  const float stepPan = v.halfHeight * 0.4f;
  if (Input::GetKeyDown("left")) v.center.x -= stepPan;
  if (Input::GetKeyDown("right")) v.center.x += stepPan;
  if (Input::GetKeyDown("up")) v.center.y += stepPan;
  if (Input::GetKeyDown("down")) v.center.y -= stepPan;
  if (Input::GetKeyDown("f5") || Input::GetKeyDown("p")) TogglePlay();
}

void StageEditorScene::Place(glm::vec2 at) {
  StageEditorSession& s = S();
  const EditorTool tool = tool_;
  const glm::vec2 p = Snapped(tool == EditorTool::Pin ? StageItemKind::Pin : StageItemKind::Scenery, at);
  auto ref = s.editor().Edit([&](StageDocument& d) -> std::optional<StageItemRef> {
    switch (tool) {
      case EditorTool::Pin:
        return d.AddPin(p);
      case EditorTool::IronBall:
        return d.AddIronBall(p);
      case EditorTool::Ground:
        return d.AddScenery(SceneryShape::Ground, p);
      case EditorTool::Ledge:
        return d.AddScenery(SceneryShape::Ledge, p);
      case EditorTool::Wall:
        return d.AddScenery(SceneryShape::Wall, p);
      case EditorTool::Slope:
        return d.AddScenery(SceneryShape::Slope, p);
      case EditorTool::StartPoint:
        return d.AddStartPoint(p);
      case EditorTool::Goal:
        return d.AddGoal(p);
      case EditorTool::Select:
        return std::nullopt;
    }
    return std::nullopt;
  });
  if (ref) {
    s.selection() = *ref;
    s.SetStatus("Placed " + ref->name);
  } else {
    s.SetStatus(tool == EditorTool::StartPoint || tool == EditorTool::Goal ? "The stage has one already"
                                                                           : "Nothing placed there");
  }
  tool_ = EditorTool::Select;
}

void StageEditorScene::HandlePointer() {
  StageEditorSession& s = S();
  EditorView& view = s.view();
  // The wheel zooms about the pointer, unless it is over a panel (which scrolls).
  if (engine::Input::ScrollDelta() != 0.0f && !engine::Gui::WantsPointer()) {
    view.ZoomAt(ScreenToStage(engine::Input::ScrollPosition()), engine::Input::ScrollDelta());
    ApplyView();
  }
  for (const engine::Touch& t : engine::Input::UnclaimedTouches()) {
    if (drag_ == Drag::None && t.phase == engine::TouchPhase::Began) {
      const glm::vec2 w = ScreenToStage(t.position);
      dragFinger_ = t.fingerId;
      lastScreen_ = t.position;
      dragStartStage_ = w;
      if (tool_ != EditorTool::Select) {
        Place(w);
        dragFinger_ = -1;
        continue;
      }
      const float handle = 0.3f * view.halfHeight / 12.0f + 0.1f;
      std::optional<StageItem> sel = s.SelectedItem();
      std::optional<size_t> point = sel ? PickSlopePoint(*sel, w, handle) : std::nullopt;
      std::optional<BoxHandle> corner = sel ? PickBoxHandle(*sel, w, handle) : std::nullopt;
      std::optional<StageItemRef> hit = PickItem(s.document(), w, kPickSlack);
      if (PanKeyHeld()) {
        drag_ = Drag::Pan;
      } else if (corner) {
        drag_ = Drag::Resize;
        dragBox_ = *sel;
        dragHandle_ = *corner;
        s.editor().BeginGroup();
      } else if (point) {
        drag_ = Drag::Point;
        dragPoint_ = *point;
        dragStartItem_ = sel->position + sel->points[*point];
        s.editor().BeginGroup();
      } else if (hit) {
        s.selection() = *hit;
        drag_ = Drag::Move;
        dragStartItem_ = s.document().Item(*hit)->position;
        s.editor().BeginGroup();
      } else {
        // A drag on the empty plane pans: the one-finger way to move around.
        s.selection().reset();
        drag_ = Drag::Pan;
      }
      continue;
    }
    if (t.fingerId != dragFinger_ || drag_ == Drag::None) continue;
    const bool ended = t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled;
    if (t.phase == engine::TouchPhase::Moved || ended) {
      const glm::vec2 w = ScreenToStage(t.position);
      const glm::vec2 target = dragStartItem_ + (w - dragStartStage_);
      const StageItemKind kind = s.selection() && drag_ == Drag::Move ? s.selection()->kind : StageItemKind::Scenery;
      const glm::vec2 snapped = Snapped(kind, target);
      if (drag_ == Drag::Resize && s.selection()) {
        const StageItemRef ref = *s.selection();
        const BoxShape shape = ResizeBox(dragBox_, dragHandle_, Snapped(StageItemKind::Scenery, w));
        s.editor().Edit([&](StageDocument& d) {
          const bool sized = d.SetSize(ref, shape.size);
          const bool moved = d.Move(ref, shape.position);
          return sized || moved;
        });
      } else if (drag_ == Drag::Move && s.selection()) {
        const StageItemRef ref = *s.selection();
        s.editor().Edit([&](StageDocument& d) { return d.Move(ref, snapped); });
      } else if (drag_ == Drag::Point && s.selection()) {
        const StageItemRef ref = *s.selection();
        if (auto item = s.document().Item(ref)) {
          const glm::vec2 rel = snapped - item->position;
          s.editor().Edit([&](StageDocument& d) { return d.MovePoint(ref, dragPoint_, rel); });
        }
      } else if (drag_ == Drag::Pan) {
        // Pan by the finger's own movement, measured before the camera moves.
        const glm::vec2 before = ScreenToStage(lastScreen_);
        view.center -= w - before;
        ApplyView();
      }
      lastScreen_ = t.position;
    }
    if (ended) {
      if (drag_ == Drag::Move || drag_ == Drag::Point || drag_ == Drag::Resize) s.editor().EndGroup();
      drag_ = Drag::None;
      dragFinger_ = -1;
    }
  }
}

void StageEditorScene::Draw() {
  EditorPanels panels{*this, S(), *fields_};
  panels.Draw();
}

}  // namespace Vorn
