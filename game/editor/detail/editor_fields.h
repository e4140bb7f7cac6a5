// The editor's typed fields: text that is kept when the field loses focus however it loses it,
// and numbers typed after one click or scrubbed by dragging their label. ImGui only in the .cpp.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <optional>
#include <string>

namespace Vorn::detail {

/// How a number field reads, scrubs and bounds its value.
struct NumberSetup {
  float speed = 0.1f;  ///< value change per pixel the label is dragged
  float min = 0.0f;
  float max = 1.0f;
  const char* format = "%.2f";
  bool whole = false;  ///< integers only (typed text is rounded, scrubbing steps by whole units)
};

/// Where a field and its label were drawn last frame, screen points (bottom-left origin, y up).
struct FieldPlace {
  glm::vec2 field{0.0f};
  glm::vec2 label{0.0f};
  long frame = -1;  // the EditorFields frame it was drawn in
};

/// The fields of the editor's panels, kept from frame to frame. Only one field has the keyboard
/// at a time; what it holds is handed to its commit function once it loses the keyboard (Enter,
/// Tab, a click elsewhere, or the field not being drawn any more, as when the selection changes)
/// and differs from what it showed when it took it. Escape gives the shown value back. Call the
/// fields inside the GUI pass and EndFrame after them. Main thread only.
class EditorFields {
 public:
  using TextCommit = std::function<void(const std::string&)>;
  using NumberCommit = std::function<void(float)>;

  /// A text field (label after it) showing `value`, at most `capacity` - 1 bytes long.
  void Text(const char* label, const std::string& value, size_t capacity, float width, TextCommit commit);
  /// A number field: the label before it scrubs the value while dragged (each step committed,
  /// between the undo group's begin and end); one click on the field types a value, committed as
  /// a text field's is when it parses and lies in range (its text is selected on that click, so
  /// typing replaces it). A drag on the field only selects text.
  void Number(const char* label, float value, const NumberSetup& setup, float width, NumberCommit commit);
  /// Remembers where the last item drawn (a button, a list row) lies, under `label`, for Place.
  void Mark(const std::string& label);
  /// Commits a field that lost the keyboard without being drawn; call once after the panels.
  void EndFrame();
  /// Commits whatever is being typed now (the panels are going away).
  void Flush();
  /// What a label drag opens and closes, so that it is one undo step.
  void SetUndoGroup(std::function<void()> begin, std::function<void()> end) {
    groupBegin_ = std::move(begin);
    groupEnd_ = std::move(end);
  }
  /// Where the field (or marked item) with this label, ID suffixes included, was drawn in the
  /// last frame; nullopt when it was not drawn then (a list row scrolled away, a closed popup).
  std::optional<FieldPlace> Place(const std::string& label) const;

 private:
  struct Pending {
    unsigned int id = 0;
    std::string shown;  // what the field showed when it took the keyboard
    std::string text;
    TextCommit commit;
    bool seen = false;  // drawn this frame
  };
  /// The text field itself (the label is drawn by the callers); where it was drawn.
  /// `selectAll`: the text is selected when the field takes the keyboard (typing replaces it).
  glm::vec2 Field(const char* id, const std::string& value, size_t capacity, float width, bool selectAll,
                  TextCommit commit);
  void CommitPending();

  std::optional<Pending> pending_;
  std::map<std::string, FieldPlace> places_;
  long frame_ = 0;
  std::function<void()> groupBegin_, groupEnd_;
  // What the label drag under way has moved, from the value it started at.
  struct Scrub {
    unsigned int id = 0;
    float start = 0.0f;
    float pixels = 0.0f;
  } scrub_;
};

/// The number `text` reads as, when it is one and lies within [min, max] (rounded when whole).
std::optional<float> ParseNumberField(const std::string& text, const NumberSetup& setup);

}  // namespace Vorn::detail
