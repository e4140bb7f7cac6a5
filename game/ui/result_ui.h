// The result screen: the success or failure group, then, after a delay and maybe an
// interstitial, the "next" and "retry" buttons.
#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/rx/observable.h"
#include "engine/rx/unit.h"
#include "game/ui/ui_group_base.h"

namespace engine {
class Button;
class GameObject;
class UiImage;
}  // namespace engine

namespace Vorn {

/// Fields (object paths unless said): successObj, failureObj, successNextButton,
/// failureNextButton, failureNextButtonDisabledImage, retryButton, buttonDelay (seconds, 2.5).
/// Main thread only.
class ResultUi final : public UiGroupBase {
 public:
  static constexpr float kDefaultButtonDelay = 2.5f;

  std::string TypeName() const override { return "Vorn.ResultUi"; }
  void ReadFields(engine::FieldReader& reader) override;

  /// Shows the group of the outcome with its buttons hidden; keeps the skip button's
  /// availability in step with the rewarded video every frame; after buttonDelay seconds offers
  /// an interstitial on a won stage past the first (when allowed) and shows the buttons once it
  /// closes or fails, or at once otherwise.
  void Initialize(bool isSuccess);
  /// Activates the objects of all three buttons.
  void ShowButtons();

  engine::rx::Observable<engine::rx::Unit> OnSuccessNextButtonClickAsObservable() const {
    return ThrottledClicks(successNextButton_);
  }
  engine::rx::Observable<engine::rx::Unit> OnFailureNextButtonClickAsObservable() const {
    return ThrottledClicks(failureNextButton_);
  }
  engine::rx::Observable<engine::rx::Unit> OnRetryButtonClickAsObservable() const {
    return ThrottledClicks(retryButton_);
  }

  float buttonDelay() const { return buttonDelay_; }
  engine::GameObject* successObj() const { return successObj_.Get(); }
  engine::GameObject* failureObj() const { return failureObj_.Get(); }
  engine::Button* successNextButton() const { return successNextButton_.Get(); }
  engine::Button* failureNextButton() const { return failureNextButton_.Get(); }
  engine::UiImage* failureNextButtonDisabledImage() const { return disabledImage_.Get(); }
  engine::Button* retryButton() const { return retryButton_.Get(); }

 private:
  void SetButtonsActive(bool active);

  engine::Ref<engine::GameObject> successObj_;
  engine::Ref<engine::GameObject> failureObj_;
  engine::Ref<engine::Button> successNextButton_;
  engine::Ref<engine::Button> failureNextButton_;
  engine::Ref<engine::UiImage> disabledImage_;
  engine::Ref<engine::Button> retryButton_;
  float buttonDelay_ = kDefaultButtonDelay;
  bool initialized_ = false;
};

}  // namespace Vorn
