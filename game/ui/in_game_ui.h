// The in-game screen: level, the rope gauge with the remaining length, the tutorial hint, the
// start and reset buttons and the floating length label over the rope being dragged.
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/core/ref.h"
#include "engine/rx/observable.h"
#include "engine/rx/unit.h"
#include "game/ui/ui_group_base.h"

namespace engine {
class Button;
class GameObject;
class UiImage;
class RectTransform;
class Template;
class Text;
class Transform;
}  // namespace engine

namespace Vorn {

class ExpandingRopeLengthUi;
class StageUi;

/// Fields (object paths unless said): ropeLengthBalloonLaneTr, ropeLengthBalloonBaseTr (anchored
/// at the lane's right end), ropeLengthGaugeImage (a filled UiImage, origin right), ropeLengthText,
/// ropeLengthUiTemplate (resource template name), uiHolderTr, levelText, tutorialTr, startButton,
/// resetButton. The gauge's fill is the remaining share of the budget, so the filled part sits at
/// the right and shrinks towards it; the balloon rides its left edge. Main thread only.
class InGameUi final : public UiGroupBase {
 public:
  /// The floating label sits this far above the rope's end, in the holder's units.
  static constexpr float kLabelOffsetY = 125.0f;

  std::string TypeName() const override { return "Vorn.InGameUi"; }
  void ReadFields(engine::FieldReader& reader) override;

  /// Once per stage when the screen comes on: the level, the gauge watch, the tutorial hint.
  void Initialize();
  /// Places the floating label over handleTr (a world object) and keeps it there every frame.
  void CreateRopeLengthUi(engine::Transform* handleTr);
  /// Removes the floating label (harmless without one).
  void DeleteRopeLengthUi();
  void HideTutorial();
  /// Hides the start and the reset button together.
  void HideStartButton();

  engine::rx::Observable<engine::rx::Unit> OnStartButtonClickAsObservable() const {
    return ThrottledClicks(startButton_);
  }
  engine::rx::Observable<engine::rx::Unit> OnResetButtonClickAsObservable() const {
    return ThrottledClicks(resetButton_);
  }

  /// What the stage manager calls while ropes are laid; forwards here while this screen lives.
  std::shared_ptr<StageUi> StageHooks();

  ExpandingRopeLengthUi* ropeLengthUi() const { return ropeLengthUi_.Get(); }
  engine::UiImage* ropeLengthGaugeImage() const { return gaugeImage_.Get(); }
  engine::Text* ropeLengthText() const { return ropeLengthText_.Get(); }
  engine::Text* levelText() const { return levelText_.Get(); }
  engine::RectTransform* ropeLengthBalloonBaseTr() const { return balloonTr_.Get(); }
  engine::RectTransform* ropeLengthBalloonLaneTr() const { return laneTr_.Get(); }
  engine::GameObject* tutorial() const;
  engine::Button* startButton() const { return startButton_.Get(); }
  engine::Button* resetButton() const { return resetButton_.Get(); }

 private:
  void ShowRate(float rate);
  /// Puts the label at the handle's place in the holder's space; false when it cannot be mapped.
  bool PlaceLabel();

  engine::Ref<engine::RectTransform> laneTr_;
  engine::Ref<engine::RectTransform> balloonTr_;
  engine::Ref<engine::UiImage> gaugeImage_;
  engine::Ref<engine::Text> ropeLengthText_;
  std::shared_ptr<const engine::Template> ropeLengthUiTemplate_;
  engine::Ref<engine::RectTransform> uiHolderTr_;
  engine::Ref<engine::Text> levelText_;
  engine::Ref<engine::Transform> tutorialTr_;
  engine::Ref<engine::Button> startButton_;
  engine::Ref<engine::Button> resetButton_;
  engine::Ref<ExpandingRopeLengthUi> ropeLengthUi_;
  engine::Ref<engine::Transform> handleTr_;
  float laneLength_ = 0.0f;
};

}  // namespace Vorn
