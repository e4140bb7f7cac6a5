// ResultUi: outcome group, the skip button's availability, the delayed buttons and the interstitial.
#include "game/ui/result_ui.h"

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/rx/object_streams.h"
#include "engine/rx/timers.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "framework/text/text_manager.h"
#include "game/ads/ad_network_manager.h"
#include "game/model/main_game_model.h"
#include "game/model/progress_record.h"
#include "game/ui/game_text.h"

namespace Vorn {

void ResultUi::ReadFields(engine::FieldReader& reader) {
  if (engine::GameObject* o = reader.Object("successObj")) successObj_ = o->GetRef();
  if (engine::GameObject* o = reader.Object("failureObj")) failureObj_ = o->GetRef();
  successNextButton_ = reader.Handle<engine::Button>("successNextButton");
  failureNextButton_ = reader.Handle<engine::Button>("failureNextButton");
  disabledImage_ = reader.Handle<engine::UiImage>("failureNextButtonDisabledImage");
  retryButton_ = reader.Handle<engine::Button>("retryButton");
  if (engine::GameObject* o = reader.Object("failureReasonObj")) failureReasonObj_ = o->GetRef();
  failureReasonText_ = reader.Handle<engine::Text>("failureReasonText");
  if (engine::GameObject* o = reader.Object("failureNextButtonLabel")) skipLabel_ = o->GetRef();
  failureNoteText_ = reader.Handle<engine::Text>("failureNoteText");
  buttonDelay_ = reader.Float("buttonDelay", kDefaultButtonDelay);
  if (buttonDelay_ < 0.0f) {
    reader.Fail("buttonDelay", "must not be negative");
    buttonDelay_ = kDefaultButtonDelay;
  }
}

void ResultUi::SetButtonsActive(bool active) {
  for (engine::Button* b : {successNextButton_.Get(), failureNextButton_.Get(), retryButton_.Get()})
    if (b) b->GetGameObject().SetActive(active);
}

namespace {

// The line that names the cause; None has none.
bool CauseText(FailureCause cause, GameTextType& text) {
  switch (cause) {
    case FailureCause::Fell: text = GameTextType::Fell; return true;
    case FailureCause::HitByBall: text = GameTextType::HitByBall; return true;
    case FailureCause::Stuck: text = GameTextType::Stuck; return true;
    case FailureCause::None: break;
  }
  return false;
}

}  // namespace

void ResultUi::ShowSkipAvailability(bool available) {
  if (engine::Button* b = failureNextButton_.Get()) b->SetInteractable(available);
  // The cover carries its own label: the two must never be drawn over each other.
  if (engine::UiImage* cover = disabledImage_.Get()) cover->GetGameObject().SetActive(!available);
  if (engine::GameObject* label = skipLabel_.Get()) label->SetActive(available);
  if (engine::Text* note = failureNoteText_.Get())
    note->SetText(KQ::Text::TextManager::Get(available ? GameTextType::FailedNote : GameTextType::FailedNoteNoVideo));
}

void ResultUi::Initialize(bool isSuccess, FailureCause cause) {
  // The scene decides a stage once; a second call would start a second timer and ad.
  if (initialized_) return;
  initialized_ = true;
  if (engine::GameObject* o = successObj_.Get()) o->SetActive(isSuccess);
  if (engine::GameObject* o = failureObj_.Get()) o->SetActive(!isSuccess);
  SetButtonsActive(false);
  GameTextType causeText{};
  const bool hasCause = !isSuccess && CauseText(cause, causeText);
  if (engine::GameObject* o = failureReasonObj_.Get()) o->SetActive(hasCause);
  if (engine::Text* t = failureReasonText_.Get(); t && hasCause) t->SetText(KQ::Text::TextManager::Get(causeText));

  engine::Ref<ResultUi> self = GetRef<ResultUi>();
  engine::rx::EveryValueChanged(*this, [] { return AdNetworkManager::Instance().IsRewardVideoValid(); })
      .Subscribe([self](bool available) {
        if (ResultUi* ui = self.Get()) ui->ShowSkipAvailability(available);
      })
      .AddTo(*this);

  engine::rx::Timer(buttonDelay_)
      .Subscribe([self, isSuccess](int64_t) {
        ResultUi* ui = self.Get();
        if (!ui) return;
        const bool offerAd = isSuccess && ProgressRecord::Live().IsAdStage() &&
                             MainGameModel::Instance().IsInterstitialValid();
        if (!offerAd) return ui->ShowButtons();
        auto show = [self] {
          if (ResultUi* u = self.Get()) u->ShowButtons();
        };
        AdNetworkManager::Instance().ShowInterstitial(show, show);
      })
      .AddTo(*this);
}

void ResultUi::ShowButtons() { SetButtonsActive(true); }

}  // namespace Vorn
