// A stream of drag steps that starts when a UI element is pressed.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/rx/disposable.h"
#include "engine/rx/subject.h"

namespace engine {
class EventTrigger;
}

namespace Vorn {

/// On a UI element (with a raycast target). After Initialize, a press on the element starts a
/// drag: every following frame while exactly one finger touches, DragAsObservable emits how far
/// the finger that pressed it moved since the frame before, in screen pixels (x right, y up); the
/// first frame without exactly one finger on the screen ends the drag. The finger is the UI's
/// (it went down on the element), so it is followed in engine::Input's list, not the world's. Field: trigger (object path to the
/// EventTrigger; else the one on this object, added when missing). Main thread only.
class DragUI final : public engine::Component {
 public:
  std::string TypeName() const override { return "Vorn.DragUI"; }
  void ReadFields(engine::FieldReader& reader) override;

  /// The pointer events the drags start from; made and added to this object on first use when missing.
  engine::EventTrigger* Trigger();
  /// Subscribes OnPressed to the trigger's pointer-down events (once; later calls do nothing).
  void Initialize();
  /// Pointer movement per frame while a drag runs, screen pixels.
  engine::rx::Observable<glm::vec2> DragAsObservable() const { return dragSubject_.AsObservable(); }

  /// A press on the element: remembers the first finger's position and follows it from the
  /// next frame on (a drag still running is replaced).
  void OnPressed(int fingerId, glm::vec2 position);

 private:
  engine::Ref<engine::EventTrigger> trigger_;
  engine::rx::Subject<glm::vec2> dragSubject_;
  engine::rx::Disposable pressed_;
  engine::rx::Disposable dragging_;
  glm::vec2 lastPosition_{0.0f};
  int finger_ = -1;
};

}  // namespace Vorn
