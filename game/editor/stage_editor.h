// The editor's working state: the document being edited and its undo/redo history.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <type_traits>
#include <utility>

#include "game/editor/stage_document.h"

namespace Vorn {

/// Holds a StageDocument and snapshots of it for undo and redo. Every change goes through Edit
/// (one undo step per call that changed the document) or through a group (BeginGroup ... EndGroup:
/// a drag of many moves is one step). Keeps the last kMaxUndoSteps steps. Main thread only.
class StageEditor {
 public:
  static constexpr size_t kMaxUndoSteps = 200;

  explicit StageEditor(StageDocument document);

  const StageDocument& document() const { return document_; }

  /// Runs op(StageDocument&) and returns what it returns. When it changed the document (its
  /// Revision rose) one undo step is recorded (inside a group: the group is the step) and the
  /// redo list is cleared.
  template <class Op>
  auto Edit(Op&& op) -> std::invoke_result_t<Op, StageDocument&> {
    const uint64_t before = document_.Revision();
    if (groupDepth_ == 0) pending_ = document_;
    struct Commit {
      StageEditor& e;
      uint64_t before;
      ~Commit() { e.AfterEdit(before); }
    } commit{*this, before};
    return std::forward<Op>(op)(document_);
  }

  /// Opens a grouped edit: the edits until the matching EndGroup undo as one step. Groups nest
  /// (only the outermost counts).
  void BeginGroup();
  /// Closes a group; records its step when any edit in it changed the document.
  void EndGroup();
  bool InGroup() const { return groupDepth_ > 0; }

  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  size_t UndoCount() const { return undo_.size(); }
  size_t RedoCount() const { return redo_.size(); }
  /// Restores the document to before the last step; false when there is none (or inside a group).
  bool Undo();
  /// Re-applies the last undone step; false when there is none (or inside a group).
  bool Redo();

  /// Replaces the document (a load or new stage): the history is cleared.
  void Reset(StageDocument document);
  /// True when the document differs from the one last marked saved (or loaded).
  bool IsDirty() const;
  /// Marks the current document as the saved one (after a successful save) and takes its
  /// resource name as its LoadedName, so the next save replaces the same file and entry.
  void MarkSaved();

 private:
  void AfterEdit(uint64_t revisionBefore);
  void Push(StageDocument before);

  StageDocument document_;
  std::optional<StageDocument> pending_;  // the document before the current edit or group
  std::deque<StageDocument> undo_;
  std::deque<StageDocument> redo_;
  StageDocument saved_;
  int groupDepth_ = 0;
  bool groupChanged_ = false;
};

}  // namespace Vorn
