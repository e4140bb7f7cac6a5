// DragUI: the press, then one step a frame while a single finger stays down.
#include "game/ui/drag_ui.h"

#include <cstdint>

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/rx/object_streams.h"
#include "engine/ui/event_trigger.h"
#include "engine/input/input.h"

namespace Vorn {
namespace {

// The finger's entry in this frame's list (the lifting frame included); null once it is gone.
const engine::Touch* FindFinger(int fingerId) {
  for (const engine::Touch& t : engine::Input::Touches())
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

}  // namespace

void DragUI::ReadFields(engine::FieldReader& reader) {
  if (auto* t = reader.Ref<engine::EventTrigger>("trigger")) trigger_ = t->GetRef<engine::EventTrigger>();
}

engine::EventTrigger* DragUI::Trigger() {
  if (engine::EventTrigger* t = trigger_.Get()) return t;
  engine::EventTrigger* t = GetGameObject().GetComponent<engine::EventTrigger>();
  if (!t) t = GetGameObject().AddComponent<engine::EventTrigger>();
  trigger_ = t->GetRef<engine::EventTrigger>();
  return t;
}

void DragUI::Initialize() {
  if (!pressed_.IsDisposed()) return;
  engine::Ref<DragUI> self = GetRef<DragUI>();
  pressed_ = Trigger()->OnPointerDownAsObservable().Subscribe([self](const engine::PointerEvent& e) {
    if (DragUI* d = self.Get()) d->OnPressed(e.fingerId, e.position);
  });
  pressed_.AddTo(*this);
}

void DragUI::OnPressed(int fingerId, glm::vec2 position) {
  finger_ = fingerId;
  lastPosition_ = position;
  // The press arrives before this frame's updates: the steps start with the next frame.
  const int64_t pressFrame = engine::Time::FrameCount();
  engine::Ref<DragUI> self = GetRef<DragUI>();
  dragging_.Dispose();
  dragging_ = engine::rx::UpdateAsObservable(*this).Subscribe([self, pressFrame] {
    DragUI* d = self.Get();
    if (!d || engine::Time::FrameCount() == pressFrame) return;
    const engine::Touch* finger = FindFinger(d->finger_);
    if (engine::Input::TouchCount() != 1 || !finger) {
      d->dragging_.Dispose();
      return;
    }
    const glm::vec2 now = finger->position;
    const glm::vec2 step = now - d->lastPosition_;
    d->lastPosition_ = now;
    d->dragSubject_.OnNext(step);
  });
  dragging_.AddTo(*this);
}

}  // namespace Vorn
