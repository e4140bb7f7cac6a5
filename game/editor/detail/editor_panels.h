// The editor's GUI: toolbar and palette, the stage's numbers and master entry, the selection's
// fields, warnings, checker verdicts, save problems and the solution, and the plane overlay (grid,
// axis ticks, the game's view, selection). Only stage_editor_scene.cpp and its own .cpp use it.
#pragma once

#include <functional>
#include <string>

#include "game/editor/detail/editor_fields.h"

namespace Vorn {

class StageEditorScene;
class StageEditorSession;
struct StageNumbers;

/// Where the panels sit (device pixels): a toolbar across the top, a column each side.
struct EditorLayout {
  static constexpr float kToolbarHeight = 84.0f;
  static constexpr float kSideWidth = 290.0f;
  static constexpr float kMargin = 8.0f;
  /// Room below the plane for the axis labels.
  static constexpr float kBottomBand = 26.0f;
};

/// One frame's GUI of the editor; call inside the GUI pass. Main thread only.
struct EditorPanels {
  StageEditorScene& scene;
  StageEditorSession& session;
  detail::EditorFields& fields;
  void Draw();

 private:
  void Overlay();
  void Toolbar();
  /// The Open list (a popup opened by the toolbar's Open): every stage with its thumbnail,
  /// number and comment, scrolling.
  void OpenList();
  void StagePanel();
  void SelectionPanel();
  void ReportPanel();
  void OfferPopup();
  /// Opens a stage ("" for a new one) now, or asks first when there are unsaved edits.
  void RequestOpen(const std::string& name);
  void DiscardPopup();
  /// A number field's commit that changes one of the stage's numbers.
  detail::EditorFields::NumberCommit SetNumber(std::function<void(StageNumbers&, float)> change);
};

}  // namespace Vorn
