// The title screen of a stage: its level and the start button.
#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/rx/observable.h"
#include "engine/rx/unit.h"
#include "game/ui/ui_group_base.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace Vorn {

/// Fields (object paths): startButton, levelText (optional: "Level {0}" of the saved stage
/// number). Main thread only.
class TitleUi final : public UiGroupBase {
 public:
  std::string TypeName() const override { return "Vorn.TitleUi"; }
  void ReadFields(engine::FieldReader& reader) override;

  /// Shows the saved stage number.
  void Initialize();
  /// The start button's clicks, throttled.
  engine::rx::Observable<engine::rx::Unit> OnStartButtonClickAsObservable() const {
    return ThrottledClicks(startButton_);
  }
  engine::Button* startButton() const { return startButton_.Get(); }
  engine::Text* levelText() const { return levelText_.Get(); }

 private:
  engine::Ref<engine::Button> startButton_;
  engine::Ref<engine::Text> levelText_;
};

/// "Level 7".
std::string LevelLabel(int stageNo);

}  // namespace Vorn
