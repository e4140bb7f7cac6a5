// The character checker's screen: the touch area, the body-type buttons and the list of
// animations.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/rx/subject.h"
#include "engine/rx/unit.h"

namespace engine {
class Button;
class EventTrigger;
class ScrollRect;
class Template;
class Text;
}  // namespace engine

namespace Vorn {

/// One row of the list: a button with a text (fields button, text; else those on its object).
class VornCustomCharacterCheckerAnimationListItem final : public engine::Component {
 public:
  std::string TypeName() const override { return "Vorn.VornCustomCharacterCheckerAnimationListItem"; }
  void ReadFields(engine::FieldReader& reader) override;
  engine::Button* Button() const;
  engine::Text* Text() const;

 private:
  engine::Ref<engine::Button> button_;
  engine::Ref<engine::Text> text_;
};

/// Fields: touchArea (an EventTrigger behind the controls), smallCharaTypeButton,
/// tallCharaTypeButton, listItemTemplate (a template with a
/// Vorn.VornCustomCharacterCheckerAnimationListItem), scrollRect (the list goes into its
/// content), playingText (optional: a Text that names the clip last chosen). Main thread only.
class VornCustomCharacterCheckerUI final : public engine::Component {
 public:
  std::string TypeName() const override { return "Vorn.VornCustomCharacterCheckerUI"; }
  void ReadFields(engine::FieldReader& reader) override;

  /// Replaces the list: the old rows are destroyed, then one row per clip, labelled with its name.
  void SetAnimationList(const std::vector<std::string>& clips);
  /// The clip whose row was clicked.
  engine::rx::Observable<std::string> OnAnimationPlayAsObservable() const { return animationPlay_.AsObservable(); }
  engine::rx::Observable<engine::rx::Unit> OnSmallCharaTypeButtonClickAsObservable() const;
  engine::rx::Observable<engine::rx::Unit> OnTallCharaTypeButtonClickAsObservable() const;
  engine::EventTrigger* TouchArea() const { return touchArea_.Get(); }
  /// Names the playing clip in playingText ("Playing: Walk").
  void ShowPlaying(const std::string& clip);
  /// The rows made by the last SetAnimationList, in order.
  std::vector<VornCustomCharacterCheckerAnimationListItem*> Items() const;

 private:
  engine::Ref<engine::EventTrigger> touchArea_;
  engine::Ref<engine::Button> smallButton_;
  engine::Ref<engine::Button> tallButton_;
  std::shared_ptr<const engine::Template> listItemTemplate_;
  engine::Ref<engine::ScrollRect> scrollRect_;
  engine::Ref<engine::Text> playingText_;
  std::vector<engine::Ref<VornCustomCharacterCheckerAnimationListItem>> items_;
  engine::rx::Subject<std::string> animationPlay_;
};

}  // namespace Vorn
