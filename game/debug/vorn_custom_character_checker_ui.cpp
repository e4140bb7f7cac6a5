// VornCustomCharacterCheckerUI: rows per clip and the buttons' streams.
#include "game/debug/vorn_custom_character_checker_ui.h"

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/template.h"
#include "engine/ui/button.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"

namespace Vorn {

// Builds the clickable list of clips and turns clicks into streams for the scene to subscribe to.
// SetAnimationList makes rows from a template, and each row's button pushes its clip name into the
// one shared subject, animationPlay_, so a listener subscribes once and stays connected when the
// list is replaced. The type buttons' streams are passed on directly, and ShowPlaying writes the
// chosen name back to the screen.
void VornCustomCharacterCheckerAnimationListItem::ReadFields(engine::FieldReader& reader) {
  if (auto* b = reader.Ref<engine::Button>("button")) button_ = b->GetRef<engine::Button>();
  if (auto* t = reader.Ref<engine::Text>("text")) text_ = t->GetRef<engine::Text>();
}

// An assigned field wins, otherwise the button is sought on the row's own object. SetAnimationList
// rejects a template for which this gives null.
engine::Button* VornCustomCharacterCheckerAnimationListItem::Button() const {
  return button_ ? button_.Get() : GetGameObject().GetComponent<engine::Button>();
}

// Unlike Button(), the fallback also searches below the row's object, so a label placed on a child
// of the button is found.
engine::Text* VornCustomCharacterCheckerAnimationListItem::Text() const {
  return text_ ? text_.Get() : GetGameObject().GetComponentInChildren<engine::Text>();
}

void VornCustomCharacterCheckerUI::ReadFields(engine::FieldReader& reader) {
  if (auto* e = reader.Ref<engine::EventTrigger>("touchArea")) touchArea_ = e->GetRef<engine::EventTrigger>();
  if (auto* b = reader.Ref<engine::Button>("smallCharaTypeButton")) smallButton_ = b->GetRef<engine::Button>();
  if (auto* b = reader.Ref<engine::Button>("tallCharaTypeButton")) tallButton_ = b->GetRef<engine::Button>();
  listItemTemplate_ = reader.TemplateRef("listItemTemplate");
  if (auto* s = reader.Ref<engine::ScrollRect>("scrollRect")) scrollRect_ = s->GetRef<engine::ScrollRect>();
  if (auto* t = reader.Ref<engine::Text>("playingText")) playingText_ = t->GetRef<engine::Text>();
}

void VornCustomCharacterCheckerUI::ShowPlaying(const std::string& clip) {
  if (engine::Text* text = playingText_.Get()) text->SetText("Playing: " + clip);
}

// With no button assigned this gives a stream that never emits, so callers can subscribe without a
// check.
engine::rx::Observable<engine::rx::Unit> VornCustomCharacterCheckerUI::OnSmallCharaTypeButtonClickAsObservable() const {
  return smallButton_ ? smallButton_.Get()->OnClickedAsObservable() : engine::rx::Never<engine::rx::Unit>();
}

engine::rx::Observable<engine::rx::Unit> VornCustomCharacterCheckerUI::OnTallCharaTypeButtonClickAsObservable() const {
  return tallButton_ ? tallButton_.Get()->OnClickedAsObservable() : engine::rx::Never<engine::rx::Unit>();
}

// The old rows go first, whatever follows, so a missing scroll content or template leaves the list
// empty rather than stale.
void VornCustomCharacterCheckerUI::SetAnimationList(const std::vector<std::string>& clips) {
  // items_ holds references, not ownership: a row may have been destroyed elsewhere, and then
  // there is nothing left to destroy here.
  for (auto& item : items_)
    if (auto* live = item.Get()) engine::Destroy(&live->GetGameObject());
  items_.clear();
  engine::ScrollRect* scroll = scrollRect_.Get();
  engine::RectTransform* content = scroll ? scroll->Content() : nullptr;
  if (!content || !listItemTemplate_) return;
  for (const std::string& clip : clips) {
    engine::GameObject* go = engine::Instantiate(*listItemTemplate_, &content->GetTransform(), false);
    auto* item = go ? go->GetComponent<VornCustomCharacterCheckerAnimationListItem>() : nullptr;
    // The template is the same for every clip, so the first misfit stops the build. The faulty
    // object is removed, and rows made before it would stay.
    if (!item || !item->Button()) {
      engine::Log::Error("VornCustomCharacterCheckerUI: the list item template needs a list item with a button");
      if (go) engine::Destroy(go);
      return;
    }
    go->SetName(clip);
    if (engine::Text* text = item->Text()) text->SetText(clip);
    // The name is captured by value because a click comes long after the clips argument may be
    // gone. Binding to the row instead of this component ends the subscription when the list is
    // replaced.
    item->Button()
        ->OnClickedAsObservable()
        .Subscribe([this, clip](engine::rx::Unit) { animationPlay_.OnNext(clip); })
        .AddTo(*item);
    items_.push_back(item->GetRef<VornCustomCharacterCheckerAnimationListItem>());
  }
}

// Rows already marked for destruction are left out even while their references still resolve, so
// the result can be shorter than the list that was set.
std::vector<VornCustomCharacterCheckerAnimationListItem*> VornCustomCharacterCheckerUI::Items() const {
  std::vector<VornCustomCharacterCheckerAnimationListItem*> out;
  for (const auto& item : items_)
    if (auto* live = item.Get(); live && !live->GetGameObject().IsDestroying()) out.push_back(live);
  return out;
}

}  // namespace Vorn
