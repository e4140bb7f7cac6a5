// A one-line text box: a click focuses it, typed text goes in, submit or a touch elsewhere ends it.
#pragma once

#include <string>

#include "engine/ui/selectable.h"

namespace engine {

class Text;
class Graphic;

enum class InputContentType {
  Standard,       ///< any text
  IntegerNumber,  ///< an optional leading '-' and digits
  DecimalNumber,  ///< an optional leading '-', digits and one '.'
};

/// Shows `text` in its textComponent (the placeholder graphic while empty and not focused). A
/// click focuses it and starts the platform's text input (the on-screen keyboard on a phone);
/// typed characters the content type refuses are dropped, characterLimit (0 = none) caps the
/// length in code points. Submit (Enter) or a touch outside ends the edit: onEndEdit emits the
/// text and text input stops. One field is focused at a time. Main thread only.
class InputField final : public Selectable {
 public:
  std::string TypeName() const override { return "InputField"; }

  const std::string& GetText() const { return text_; }
  /// Sets the text (filtered by the content type and limit) without an end-edit.
  void SetText(const std::string& text);
  InputContentType ContentType() const { return contentType_; }
  void SetContentType(InputContentType t) { contentType_ = t; }
  int CharacterLimit() const { return characterLimit_; }
  void SetCharacterLimit(int n) { characterLimit_ = n < 0 ? 0 : n; }
  void SetTextComponent(Text* t);
  void SetPlaceholder(Graphic* g);
  bool IsFocused() const;
  /// Focuses this field (ending another's edit), or ends this one's.
  void ActivateInputField();
  void DeactivateInputField();

  rx::Observable<std::string> OnEndEditAsObservable() const { return endEdit_.AsObservable(); }
  rx::Observable<std::string> OnValueChangedAsObservable() const { return changed_.AsObservable(); }

  /// The dispatcher's per-frame step for the focused field: typed text, backspace, submit, and
  /// touches outside.
  static void ProcessFocused();

  void ReadFields(FieldReader& reader) override;

 protected:
  void OnClicked(const PointerEvent&) override { ActivateInputField(); }
  void Start() override { Refresh(); }
  void OnDisable() override;
  void OnDestroy() override;

 private:
  /// Appends what the content type accepts; true when anything was added.
  bool Append(const std::string& utf8);
  void Refresh();
  std::string text_;
  InputContentType contentType_ = InputContentType::Standard;
  int characterLimit_ = 0;
  Ref<Text> textComponent_;
  Ref<Graphic> placeholder_;
  rx::Subject<std::string> endEdit_, changed_;
};

}  // namespace engine
