// InputField: focus, filtering of typed text, and the SDL text-input switch.
#include "engine/ui/input_field.h"

#include <SDL.h>

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/detail/ui_fields.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"

namespace engine {
namespace {
Ref<InputField> gFocused;

size_t CodePoints(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// SDL's text input only when a video system is up (headless tests have none to ask).
void TextInput(bool on) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  if (on)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}
}  // namespace

bool InputField::IsFocused() const { return gFocused.Get() == this; }

void InputField::ActivateInputField() {
  if (IsFocused() || !IsInteractable()) return;
  if (InputField* other = gFocused.Get()) other->DeactivateInputField();
  gFocused = GetRef<InputField>();
  TextInput(true);
  Refresh();
}

void InputField::DeactivateInputField() {
  if (!IsFocused()) return;
  gFocused = {};
  TextInput(false);
  Refresh();
  endEdit_.OnNext(text_);
}

bool InputField::Append(const std::string& raw) {
  const std::string utf8 = SanitizeUtf8(raw);
  bool added = false;
  size_t i = 0;
  while (i < utf8.size()) {
    size_t len = 1;
    auto b = static_cast<unsigned char>(utf8[i]);
    if (b >= 0xF0)
      len = 4;
    else if (b >= 0xE0)
      len = 3;
    else if (b >= 0xC0)
      len = 2;
    std::string ch = utf8.substr(i, len);
    i += len;
    if (characterLimit_ > 0 && CodePoints(text_) >= static_cast<size_t>(characterLimit_)) break;
    if (ch == "\n" || ch == "\r") continue;  // one line
    if (contentType_ != InputContentType::Standard) {
      char c = ch.size() == 1 ? ch[0] : '\0';
      bool digit = c >= '0' && c <= '9';
      bool minus = c == '-' && text_.empty();
      bool dot = contentType_ == InputContentType::DecimalNumber && c == '.' && text_.find('.') == std::string::npos;
      if (!digit && !minus && !dot) continue;
    }
    text_ += ch;
    added = true;
  }
  return added;
}

void InputField::SetText(const std::string& text) {
  std::string before = text_;
  text_.clear();
  Append(text);
  Refresh();
  if (text_ != before) changed_.OnNext(text_);
}

void InputField::SetTextComponent(Text* t) {
  textComponent_ = t ? t->GetRef<Text>() : Ref<Text>();
  Refresh();
}

void InputField::SetPlaceholder(Graphic* g) {
  placeholder_ = g ? g->GetRef<Graphic>() : Ref<Graphic>();
  Refresh();
}

void InputField::Refresh() {
  if (Text* t = textComponent_.Get()) {
    // A caret while focused; the text component shows the typed text verbatim, never as tags.
    t->SetRichText(false);
    t->SetText(IsFocused() ? text_ + "|" : text_);
  }
  if (Graphic* p = placeholder_.Get()) p->SetEnabled(text_.empty() && !IsFocused());
}

void InputField::ProcessFocused() {
  InputField* f = gFocused.Get();
  if (!f) return;
  if (!f->IsInteractable()) {
    f->DeactivateInputField();
    return;
  }
  bool changed = false;
  for (int i = 0; i < Input::BackspaceCount() && !f->text_.empty(); ++i) {
    // Remove one code point, not one byte.
    size_t end = f->text_.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(f->text_[end]) & 0xC0) == 0x80) --end;
    f->text_.erase(end);
    changed = true;
  }
  if (!Input::InputText().empty()) changed |= f->Append(Input::InputText());
  if (changed) {
    f->Refresh();
    f->changed_.OnNext(f->text_);
  }
  if (Input::IsSubmitPressed()) {
    f->DeactivateInputField();
    return;
  }
  auto* rt = f->GetGameObject().GetComponent<RectTransform>();
  for (const Touch& t : Input::Touches())
    if (t.phase == TouchPhase::Began && (!rt || !rt->ScreenRect().Contains(t.position))) {
      f->DeactivateInputField();
      return;
    }
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  DeactivateInputField();
}

void InputField::OnDestroy() {
  Selectable::OnDestroy();
  if (IsFocused()) {
    gFocused = {};
    TextInput(false);
  }
  endEdit_.OnCompleted();
  changed_.OnCompleted();
}

void InputField::ReadFields(FieldReader& reader) {
  Selectable::ReadFields(reader);
  contentType_ = ui_fields::Choice(reader, "contentType", contentType_,
                                   {{"standard", InputContentType::Standard},
                                    {"integerNumber", InputContentType::IntegerNumber},
                                    {"decimalNumber", InputContentType::DecimalNumber}});
  if (reader.Has("characterLimit")) {
    int n = reader.Int("characterLimit", characterLimit_);
    if (n < 0)
      reader.Fail("characterLimit", "must not be negative");
    else
      characterLimit_ = n;
  }
  if (reader.Has("text")) {
    std::string t = reader.String("text");
    text_.clear();
    Append(t);
  }
  if (auto* t = reader.Ref<Text>("textComponent")) textComponent_ = t->GetRef<Text>();
  if (auto* p = reader.Ref<Graphic>("placeholder")) placeholder_ = p->GetRef<Graphic>();
}

}  // namespace engine
