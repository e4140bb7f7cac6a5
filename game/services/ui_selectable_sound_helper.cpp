// UISelectableSoundHelper: the click stream, its filter and the take-one rule.
#include "game/services/ui_selectable_sound_helper.h"

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "game/services/sound_manager.h"

namespace Vorn {

void UISelectableSoundHelper::Awake() {
  if (auto* select = GetGameObject().GetComponent<engine::Selectable>()) select_ = select->GetRef<engine::Selectable>();
}

engine::rx::Observable<engine::PointerEvent> UISelectableSoundHelper::OnPointerClickAsObservable() {
  if (!onPointerClick_) onPointerClick_ = std::make_unique<engine::rx::Subject<engine::PointerEvent>>();
  return onPointerClick_->AsObservable();
}

void UISelectableSoundHelper::OnPointerClick(const engine::PointerEvent& e) {
  if (onPointerClick_) onPointerClick_->OnNext(e);
}

void UISelectableSoundHelper::Start() {
  subscription_ = OnPointerClickAsObservable()
                      .Where([this] {
                        engine::Selectable* select = select_.Get();
                        return select && select->IsMarkedInteractable() && select->IsEnabled() && !disableCall_;
                      })
                      .Subscribe([this] { Clicked(); });
  subscription_.AddTo(*this);
}

void UISelectableSoundHelper::Clicked() {
  if (tookOne_) {
    // It has sounded its one time: this click ends the subscription, silently.
    subscription_.Dispose();
    return;
  }
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySE(seName_, false, volume_, 1.0f, false);
  tookOne_ = isTakeOne_;
}

void UISelectableSoundHelper::OnDestroy() {
  if (onPointerClick_) onPointerClick_->OnCompleted();
}

void UISelectableSoundHelper::ReadFields(engine::FieldReader& reader) {
  const float volume = reader.Float("volume", volume_);
  if (!(volume >= 0.0f && volume <= 1.0f))
    reader.Fail("volume", "must be between 0 and 1");
  else
    volume_ = volume;
  seName_ = reader.String("seName", seName_);
  isTakeOne_ = reader.Bool("isTakeOne", isTakeOne_);
}

}  // namespace Vorn
