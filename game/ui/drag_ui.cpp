// DragUI: the press, then one step a frame while a single finger stays down.
#include "game/ui/drag_ui.h"

#include <cstdint>

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/rx/object_streams.h"
#include "engine/ui/event_trigger.h"
#include "framework/input/input_manager.h"

namespace Vorn {

using KQ::InputManager;

void DragUI::ReadFields(engine::FieldReader& reader) {
  if (auto* t = reader.Ref<engine::EventTrigger>("trigger")) trigger_ = t->ref<engine::EventTrigger>();
}

engine::EventTrigger* DragUI::Trigger() {
  if (engine::EventTrigger* t = trigger_.Get()) return t;
  engine::EventTrigger* t = gameObject().GetComponent<engine::EventTrigger>();
  if (!t) t = gameObject().AddComponent<engine::EventTrigger>();
  trigger_ = t->ref<engine::EventTrigger>();
  return t;
}

void DragUI::Initialize() {
  if (!pressed_.IsDisposed()) return;
  engine::Ref<DragUI> self = ref<DragUI>();
  pressed_ = Trigger()->onPointerDown().Subscribe([self](const engine::PointerEvent&) {
    if (DragUI* d = self.Get()) d->OnPressed();
  });
  pressed_.AddTo(*this);
}

void DragUI::OnPressed() {
  lastPosition_ = InputManager::FirstPosition();
  // The press arrives before this frame's updates: the steps start with the next frame.
  const int64_t pressFrame = engine::Time::FrameCount();
  engine::Ref<DragUI> self = ref<DragUI>();
  dragging_.Dispose();
  dragging_ = engine::rx::UpdateAsObservable(*this).Subscribe([self, pressFrame] {
    DragUI* d = self.Get();
    if (!d || engine::Time::FrameCount() == pressFrame) return;
    if (!InputManager::IsSingleTap()) {
      d->dragging_.Dispose();
      return;
    }
    const glm::vec2 now = InputManager::FirstPosition();
    const glm::vec2 step = now - d->lastPosition_;
    d->lastPosition_ = now;
    d->dragSubject_.OnNext(step);
  });
  dragging_.AddTo(*this);
}

}  // namespace Vorn
