// The editor's state for the life of the program: the stage being edited with its history, the
// view, the selection, the play run and the checker. It outlives the scene changes of a play run.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "framework/core/singleton_class.h"
#include "game/editor/editor_view.h"
#include "game/editor/stage_catalogue.h"
#include "game/editor/stage_check_runner.h"
#include "game/editor/stage_editor.h"
#include "game/editor/stage_warnings.h"

namespace engine {
class GameObject;
class Template;
}  // namespace engine

namespace Vorn {

/// What the editor opens at start: a stage of the content by name, or (empty name) a new stage.
struct StageEditorRequest {
  std::string stageName;
};

/// Plain singleton (dropped by the engine reset). Main thread only.
class StageEditorSession : public KQ::SingletonClass<StageEditorSession> {
 public:
  static constexpr std::string_view FullTypeName = "Vorn.StageEditorSession";
  /// The scene the editor draws in.
  static constexpr const char* kSceneName = "StageEditor";

  StageEditorSession();
  ~StageEditorSession();

  /// The stage `vorn --editor [NAME]` asked for (kept across the engine reset of a boot by
  /// setting it from a boot registration). Main thread only.
  static void SetRequest(StageEditorRequest request);
  static const StageEditorRequest& Request();

  /// Opens the request once (first call), else keeps what is open. True when a document is open.
  /// A named stage that cannot be opened opens nothing: the program fails (exit 2) saying why.
  bool EnsureOpen();
  /// Opens stage `name` of the content folder; false (and a status line) when it cannot be read.
  bool Open(const std::string& name);
  /// A new stage named after the first free "StageNNN", numbered after the master's last entry.
  void NewStage();
  /// The stage templates of the content folder, by resource name, sorted.
  std::vector<std::string> StageNames() const;
  /// The Open list's stages with their numbers, comments and thumbnails (StageCatalogue::Refresh
  /// when the list opens).
  StageCatalogue& Catalogue() { return catalogue_; }

  bool HasDocument() const { return editor_.has_value(); }
  /// Rises with every document opened or made (revisions start again with each).
  uint64_t DocumentSerial() const { return documentSerial_; }
  StageEditor& editor() { return *editor_; }
  const StageDocument& document() const { return editor_->document(); }
  const std::filesystem::path& contentDir() const { return contentDir_; }

  EditorView& view() { return view_; }
  /// Whether the view was fitted to the stage since it was opened (the scene does it once).
  bool IsViewFitted() const { return viewFitted_; }
  void MarkViewFitted() { viewFitted_ = true; }
  EditorGrid& grid() { return grid_; }
  std::optional<StageItemRef>& selection() { return selection_; }
  /// The selection when the document still has it (edits and undo can remove it).
  std::optional<StageItem> SelectedItem() const;

  /// The document's warnings, worked out again only when it changed, followed by the errors the
  /// game logged placing this revision of the stage (SetLoadErrors).
  const std::vector<StageWarning>& Warnings();
  /// What the game logged as errors when the scene placed the document at `revision`.
  void SetLoadErrors(uint64_t revision, std::vector<std::string> errors);

  /// Saves through the model; the refusal reasons stay in saveReasons() (cleared by a success).
  bool Save();
  const std::vector<std::string>& saveReasons() const { return saveReasons_; }
  /// One line about the last thing that happened ("Saved Stage004", "Undo" ...).
  const std::string& status() const { return status_; }
  void SetStatus(std::string text) { status_ = std::move(text); }

  // ---- play ----
  /// Changes to the main game playing the document as it is (a template in memory); records the
  /// ropes laid. False while a scene change runs.
  bool StartPlay();
  /// Back to the editor scene; the document is as it was before the play.
  bool StopPlay();
  bool IsPlaying() const { return playing_; }
  /// The template the current play run uses (null when not playing).
  const std::shared_ptr<const engine::Template>& playTemplate() const { return playTemplate_; }
  /// While playing: the ropes laid so far (pin names, in laying order); frozen when the run starts.
  void SetRecordedRopes(std::vector<SolutionRope> ropes) { recorded_ = std::move(ropes); }
  const std::vector<SolutionRope>& recordedRopes() const { return recorded_; }
  /// The play run was won (with the recorded ropes).
  void MarkWon() { won_ = true; }
  bool IsWon() const { return won_; }
  /// After a won play: the ropes offered as the stage's solution, until accepted or dismissed.
  const std::optional<std::vector<SolutionRope>>& offeredSolution() const { return offered_; }
  /// Stores the offered ropes as the solution: one undoable edit.
  bool AcceptOfferedSolution();
  void DismissOfferedSolution() { offered_.reset(); }

  // ---- checker ----
  /// Starts the checker on the document as it is now.
  void RunCheck();
  StageCheckRunner& checker() { return *checker_; }
  /// The document revision the last check started at (0: never).
  uint64_t checkedRevision() const { return checkedRevision_; }

 private:
  /// What belonged to the stage that was open: view fit, selection, reasons, offer, verdict.
  void ForgetStage();

  std::optional<StageEditor> editor_;
  std::filesystem::path contentDir_;
  bool opened_ = false;
  uint64_t documentSerial_ = 0;
  EditorView view_;
  bool viewFitted_ = false;
  EditorGrid grid_;
  std::optional<StageItemRef> selection_;
  std::vector<std::string> saveReasons_;
  std::vector<StageWarning> warnings_;
  std::optional<uint64_t> warningsRevision_;
  std::vector<std::string> loadErrors_;
  std::optional<uint64_t> loadErrorsRevision_;
  std::string status_;

  bool playing_ = false;
  bool won_ = false;
  int sceneListener_ = 0;
  std::shared_ptr<const engine::Template> playTemplate_;
  std::vector<SolutionRope> recorded_;
  std::optional<std::vector<SolutionRope>> offered_;
  engine::Ref<engine::GameObject> playObject_;

  StageCatalogue catalogue_;
  std::unique_ptr<StageCheckRunner> checker_;
  uint64_t checkedRevision_ = 0;
};

}  // namespace Vorn
