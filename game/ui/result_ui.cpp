// ResultUi: outcome group, the skip button's availability, the delayed buttons and the interstitial.
#include "game/ui/result_ui.h"

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/rx/object_streams.h"
#include "engine/rx/timers.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "game/ads/ad_network_manager.h"
#include "game/model/progress_record.h"
#include "game/model/main_game_model.h"

namespace Vorn {

void ResultUi::ReadFields(engine::FieldReader& reader) {
  if (engine::GameObject* o = reader.Object("successObj")) successObj_ = o->ref();
  if (engine::GameObject* o = reader.Object("failureObj")) failureObj_ = o->ref();
  successNextButton_ = reader.Handle<engine::Button>("successNextButton");
  failureNextButton_ = reader.Handle<engine::Button>("failureNextButton");
  disabledImage_ = reader.Handle<engine::UiImage>("failureNextButtonDisabledImage");
  retryButton_ = reader.Handle<engine::Button>("retryButton");
  buttonDelay_ = reader.Float("buttonDelay", kDefaultButtonDelay);
  if (buttonDelay_ < 0.0f) {
    reader.Fail("buttonDelay", "must not be negative");
    buttonDelay_ = kDefaultButtonDelay;
  }
}

void ResultUi::SetButtonsActive(bool active) {
  for (engine::Button* b : {successNextButton_.Get(), failureNextButton_.Get(), retryButton_.Get()})
    if (b) b->gameObject().SetActive(active);
}

void ResultUi::Initialize(bool isSuccess) {
  // The scene decides a stage once; a second call would start a second timer and ad.
  if (initialized_) return;
  initialized_ = true;
  if (engine::GameObject* o = successObj_.Get()) o->SetActive(isSuccess);
  if (engine::GameObject* o = failureObj_.Get()) o->SetActive(!isSuccess);
  SetButtonsActive(false);

  engine::Ref<ResultUi> self = ref<ResultUi>();
  engine::rx::EveryValueChanged(*this, [] { return AdNetworkManager::Instance().IsRewardVideoValid(); })
      .Subscribe([self](bool available) {
        ResultUi* ui = self.Get();
        if (!ui) return;
        if (engine::Button* b = ui->failureNextButton_.Get()) b->SetInteractable(available);
        if (engine::UiImage* cover = ui->disabledImage_.Get()) cover->gameObject().SetActive(!available);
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
