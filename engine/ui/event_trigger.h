// Pointer events of any UI element as streams (drag gestures, click sounds).
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/rx/subject.h"
#include "engine/ui/pointer_event.h"

namespace engine {

/// On an object with a raycast target (or below one that has none of its own handlers), gives
/// its pointer events as streams. With handlesDrag (default) it also takes drags that start on
/// it; set it off inside a scroll view so the list still scrolls. Streams complete when it is
/// destroyed. Main thread only.
class EventTrigger final : public Component, public PointerHandler {
 public:
  std::string TypeName() const override { return "EventTrigger"; }

  rx::Observable<PointerEvent> OnPointerDownAsObservable() const { return down_.AsObservable(); }
  rx::Observable<PointerEvent> OnPointerUpAsObservable() const { return up_.AsObservable(); }
  rx::Observable<PointerEvent> OnPointerClickAsObservable() const { return click_.AsObservable(); }
  rx::Observable<PointerEvent> OnBeginDragAsObservable() const { return beginDrag_.AsObservable(); }
  rx::Observable<PointerEvent> OnDragAsObservable() const { return drag_.AsObservable(); }
  rx::Observable<PointerEvent> OnEndDragAsObservable() const { return endDrag_.AsObservable(); }
  bool HandlesDrag() const { return handlesDrag_; }
  void SetHandlesDrag(bool on) { handlesDrag_ = on; }

  void OnPointerDown(const PointerEvent& e) override { down_.OnNext(e); }
  void OnPointerUp(const PointerEvent& e) override { up_.OnNext(e); }
  void OnPointerClick(const PointerEvent& e) override { click_.OnNext(e); }
  bool WantsDrag() const override { return handlesDrag_; }
  void OnBeginDrag(const PointerEvent& e) override { beginDrag_.OnNext(e); }
  void OnDrag(const PointerEvent& e) override { drag_.OnNext(e); }
  void OnEndDrag(const PointerEvent& e) override { endDrag_.OnNext(e); }

  void ReadFields(FieldReader& reader) override;

 protected:
  void OnDestroy() override;

 private:
  bool handlesDrag_ = true;
  rx::Subject<PointerEvent> down_, up_, click_, beginDrag_, drag_, endDrag_;
};

}  // namespace engine
