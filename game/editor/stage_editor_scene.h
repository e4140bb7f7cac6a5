// The editor's scene component: the stage drawn under the game's camera, mouse and key editing.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/rx/disposable.h"
#include "game/editor/stage_item.h"
#include "game/editor/stage_picking.h"

namespace engine {
class Camera;
class GameObject;
class Template;
class Transform;
}  // namespace engine

namespace Vorn {

class StageEditorSession;
namespace detail {
class EditorFields;
}

/// What a click on the empty plane places (the palette's current tool).
enum class EditorTool { Select, Pin, IronBall, Ground, Ledge, Wall, Slope, StartPoint, Goal };

/// On the root of the scene "StageEditor". Fields (object paths): mainCamera, stageHolderTr.
/// Opens the session's document (the request of `vorn --editor` the first time), keeps an
/// instance of it under stageHolderTr built the way the main game builds its stage (the stage
/// controller initialised, the character on its start point), rebuilt when the document
/// changes, and puts the camera where the session's view is. A touch that begins on the GUI
/// edits nothing. Main thread only.
class StageEditorScene final : public engine::Component {
 public:
  StageEditorScene();
  ~StageEditorScene() override;
  std::string TypeName() const override { return "Vorn.StageEditorScene"; }
  void ReadFields(engine::FieldReader& reader) override;

  /// The stage instance drawn now (null before the first build or without a document).
  engine::GameObject* stageInstance() const { return stage_.Get(); }
  /// Stage point under a screen point (bottom-left, y up) and the reverse, for the current view.
  glm::vec2 ScreenToStage(glm::vec2 screen) const;
  glm::vec2 StageToScreen(glm::vec2 stage) const;
  engine::Camera* camera() const { return camera_.Get(); }
  /// Where the panel field with this label, and its label, were drawn last frame (screen
  /// points), for touch scripts; nullopt for a field not drawn then. Also the toolbar's "Open"
  /// and the Open list's rows ("open Stage004").
  std::optional<glm::vec2> FieldPoint(const std::string& label) const;
  std::optional<glm::vec2> FieldLabelPoint(const std::string& label) const;

  EditorTool tool() const { return tool_; }
  void SetTool(EditorTool tool) { tool_ = tool; }

  // Commands the keys and the toolbar share.
  void Undo();
  void Redo();
  void DeleteSelection();
  void DuplicateSelection();
  void ToggleGrid();
  /// Play when editing (the session changes the scene).
  void TogglePlay();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void Tick();
  void HandleKeys();
  void HandlePointer();
  void Place(glm::vec2 at);
  void ApplyView();
  void Rebuild();
  /// Instantiates and prepares the document's stage as the game does (Rebuild's work).
  void PlaceStage();
  void Draw();

  enum class Drag { None, Move, Point, Resize, Pan };

  engine::Ref<engine::Camera> camera_;
  engine::Ref<engine::Transform> stageHolder_;
  engine::Ref<engine::GameObject> stage_;
  std::shared_ptr<const engine::Template> playerTemplate_;
  // The document (StageEditorSession::DocumentSerial) and revision last placed.
  uint64_t builtSerial_ = 0;
  uint64_t builtRevision_ = UINT64_MAX;
  EditorTool tool_ = EditorTool::Select;

  Drag drag_ = Drag::None;
  int dragFinger_ = -1;
  glm::vec2 dragStartStage_{0.0f};
  glm::vec2 dragStartItem_{0.0f};
  glm::vec2 lastScreen_{0.0f};
  size_t dragPoint_ = 0;
  StageItem dragBox_;  // the box as it was when a resize began
  BoxHandle dragHandle_;

  engine::rx::Disposable update_;
  engine::rx::Disposable pass_;
  bool widgetGroupOpen_ = false;
  std::unique_ptr<detail::EditorFields> fields_;
  // A stage to open ("" for a new one) waiting for the answer to "discard the unsaved edits?".
  std::optional<std::string> pendingOpen_;
  /// The window was asked to close with unsaved edits: the discard question is up.
  bool pendingQuit_ = false;
  friend struct EditorPanels;
};

}  // namespace Vorn
