// The title screen of a stage: its level and the start button.
#pragma once

#include <string>

#include "engine/ui/ui_rect.h"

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
  /// The part of the screen (screen points) the title leaves clear: between the lowest edge of
  /// its elements in the upper half and the highest edge of those in the lower half, the full
  /// width, `margin` points inside. Empty before the canvas has laid the title out, or while the
  /// title is hidden.
  engine::UiRect FreeScreenRect(float margin = 8.0f) const;
  engine::Text* levelText() const { return levelText_.Get(); }

 private:
  engine::Ref<engine::Button> startButton_;
  engine::Ref<engine::Text> levelText_;
};

/// "Level 7".
std::string LevelLabel(int stageNo);

}  // namespace Vorn
