// BasePopup: the close button's rate rule and Hide.
#include "game/ui/base_popup.h"

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"

namespace Vorn {

void BasePopup::ReadFields(engine::FieldReader& reader) { closeButton = reader.Ref<engine::Button>("closeButton"); }

bool BasePopup::AcceptClick(std::int64_t& lastFrame) {
  const std::int64_t now = engine::Time::FrameCount();
  if (lastFrame >= 0 && now - lastFrame < kClickFrames) return false;
  lastFrame = now;
  return true;
}

void BasePopup::Awake() {
  if (closeButton == nullptr) return;
  closeButton->OnClickedAsObservable()
      .Subscribe([this] {
        if (AcceptClick(lastCloseFrame_)) Hide();
      })
      .AddTo(*this);
}

void BasePopup::Hide() {
  // The object goes at the end of the frame; a second Hide in between must not run the callback again.
  if (hidden_) return;
  hidden_ = true;
  if (auto closed = ClosedEvent) closed();
  engine::Destroy(&GetGameObject());
}

void BasePopup::OnDestroy() { ClosedEvent = nullptr; }

}  // namespace Vorn
