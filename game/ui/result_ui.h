// The result screen: the success or failure group, then, after a delay and maybe an
// interstitial, the "next" and "retry" buttons.
#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/rx/observable.h"
#include "engine/rx/unit.h"
#include "game/stage/result_message_broker_data.h"
#include "game/ui/ui_group_base.h"

namespace engine {
class Button;
class GameObject;
class Text;
class UiImage;
}  // namespace engine

namespace Vorn {

/// Fields (object paths unless said): successObj, failureObj, successNextButton,
/// failureNextButton, failureNextButtonDisabledImage, retryButton, buttonDelay (seconds, 2.5),
/// and, all optional: failureReasonObj with its text failureReasonText (the cause of the loss),
/// failureNextButtonLabel (the skip label, hidden while the cover shows) and failureNoteText
/// (the line under the title, which offers the video only while there is one).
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
  /// A lost run shows why (`cause`; nothing for FailureCause::None).
  void Initialize(bool isSuccess, FailureCause cause = FailureCause::None);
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
  engine::GameObject* failureReasonObj() const { return failureReasonObj_.Get(); }
  engine::Text* failureReasonText() const { return failureReasonText_.Get(); }
  engine::GameObject* failureNextButtonLabel() const { return skipLabel_.Get(); }
  engine::Text* failureNoteText() const { return failureNoteText_.Get(); }

 private:
  void SetButtonsActive(bool active);
  void ShowSkipAvailability(bool available);

  engine::Ref<engine::GameObject> successObj_;
  engine::Ref<engine::GameObject> failureObj_;
  engine::Ref<engine::Button> successNextButton_;
  engine::Ref<engine::Button> failureNextButton_;
  engine::Ref<engine::UiImage> disabledImage_;
  engine::Ref<engine::Button> retryButton_;
  engine::Ref<engine::GameObject> failureReasonObj_;
  engine::Ref<engine::Text> failureReasonText_;
  engine::Ref<engine::GameObject> skipLabel_;
  engine::Ref<engine::Text> failureNoteText_;
  float buttonDelay_ = kDefaultButtonDelay;
  bool initialized_ = false;
};

}  // namespace Vorn
