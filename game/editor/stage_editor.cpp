// StageEditor: snapshots for undo and redo.
#include "game/editor/stage_editor.h"

namespace Vorn {

// document_ is declared before saved_, so it already holds the stage when saved_ copies it.
StageEditor::StageEditor(StageDocument document) : document_(std::move(document)), saved_(document_) {}

// Runs from the destructor in Edit, so a throwing op still has its change recorded.
void StageEditor::AfterEdit(uint64_t revisionBefore) {
  if (document_.Revision() == revisionBefore) {
    // Inside a group, pending_ is the state at its start and must survive until EndGroup.
    if (groupDepth_ == 0) pending_.reset();
    return;
  }
  if (groupDepth_ > 0) {
    groupChanged_ = true;
    return;
  }
  Push(std::move(*pending_));
  pending_.reset();
}

void StageEditor::Push(StageDocument before) {
  undo_.push_back(std::move(before));
  while (undo_.size() > kMaxUndoSteps) undo_.pop_front();
  redo_.clear();
}

void StageEditor::BeginGroup() {
  if (groupDepth_++ == 0) {
    pending_ = document_;
    groupChanged_ = false;
  }
}

void StageEditor::EndGroup() {
  if (groupDepth_ == 0) return;
  if (--groupDepth_ > 0) return;
  if (groupChanged_) Push(std::move(*pending_));
  pending_.reset();
  groupChanged_ = false;
}

bool StageEditor::Undo() {
  if (groupDepth_ > 0 || undo_.empty()) return false;
  // The revision only rises, so a view that caches by revision sees undo as a change too.
  const uint64_t revision = document_.Revision();
  redo_.push_back(std::move(document_));
  document_ = std::move(undo_.back());
  undo_.pop_back();
  // The snapshot brings back its older revision: undoing from 9 to a snapshot at 7 gives 10.
  document_.SetRevision(revision + 1);
  return true;
}

bool StageEditor::Redo() {
  if (groupDepth_ > 0 || redo_.empty()) return false;
  const uint64_t revision = document_.Revision();
  // Bypasses Push, which would clear redo_ and lose the remaining steps.
  undo_.push_back(std::move(document_));
  document_ = std::move(redo_.back());
  redo_.pop_back();
  document_.SetRevision(revision + 1);
  return true;
}

void StageEditor::Reset(StageDocument document) {
  document_ = std::move(document);
  saved_ = document_;
  undo_.clear();
  redo_.clear();
  pending_.reset();
  // An EndGroup still to come from a group open before the reset then returns early.
  groupDepth_ = 0;
  groupChanged_ = false;
}

bool StageEditor::IsDirty() const { return !(document_ == saved_) || document_.LoadedName() != saved_.LoadedName(); }

void StageEditor::MarkSaved() {
  // Named before the copy, so both names match and IsDirty does not report a difference between
  // them.
  document_.SetLoadedName(document_.Master().ResourceName());
  saved_ = document_;
}

}  // namespace Vorn
