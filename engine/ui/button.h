// A push button: click, pointer-down and pointer-up streams.
#pragma once

#include <string>

#include "engine/rx/unit.h"
#include "engine/ui/selectable.h"

namespace engine {

/// A Selectable whose streams fire while it is interactable: onClick on each click (down and up
/// on the button), onPointerDown when a finger goes down on it, onPointerUp when that finger is
/// lifted or the press is taken by a drag. The streams complete when the button is destroyed.
/// Main thread only.
class Button final : public Selectable {
 public:
  std::string TypeName() const override { return "Button"; }

  rx::Observable<rx::Unit> OnClickedAsObservable() const { return onClick_.AsObservable(); }
  rx::Observable<PointerEvent> OnPointerDownAsObservable() const { return onDown_.AsObservable(); }
  rx::Observable<PointerEvent> OnPointerUpAsObservable() const { return onUp_.AsObservable(); }

 protected:
  void OnClicked(const PointerEvent&) override { onClick_.OnNext(rx::Unit{}); }
  void OnPressed(const PointerEvent& e) override { onDown_.OnNext(e); }
  void OnReleased(const PointerEvent& e) override { onUp_.OnNext(e); }
  void OnDestroy() override;

 private:
  rx::Subject<rx::Unit> onClick_;
  rx::Subject<PointerEvent> onDown_;
  rx::Subject<PointerEvent> onUp_;
};

}  // namespace engine
