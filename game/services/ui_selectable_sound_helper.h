// The click sound of a button, toggle or other selectable control.
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/rx/disposable.h"
#include "engine/rx/subject.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/selectable.h"

namespace Vorn {

/// Sits beside a Selectable and plays `seName` through SoundManager on each click that the
/// control takes: its interactable flag set, the control enabled, DisableCall false. With
/// isTakeOne the control sounds on its first such click and never again. Fields: `volume` (0..1,
/// 1), `seName` (an effect's name, ""), `isTakeOne` (false). Main thread only.
class UISelectableSoundHelper final : public engine::Component, public engine::PointerHandler {
 public:
  std::string TypeName() const override { return "Vorn.UISelectableSoundHelper"; }

  float volume() const { return volume_; }
  void SetVolume(float volume) { volume_ = volume; }
  const std::string& seName() const { return seName_; }
  void SetSeName(std::string name) { seName_ = std::move(name); }
  bool isTakeOne() const { return isTakeOne_; }
  void SetIsTakeOne(bool on) { isTakeOne_ = on; }

  /// While true, clicks make no sound.
  bool DisableCall() const { return disableCall_; }
  void SetDisableCall(bool on) { disableCall_ = on; }

  /// The component's click stream, made on the first call; completes when the object goes.
  engine::rx::Observable<engine::PointerEvent> OnPointerClickAsObservable();
  /// From the event system: passes the click into the stream, if it exists.
  void OnPointerClick(const engine::PointerEvent& e) override;

  void ReadFields(engine::FieldReader& reader) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void Clicked();

  float volume_ = 1.0f;
  std::string seName_;
  bool isTakeOne_ = false;
  bool disableCall_ = false;
  bool tookOne_ = false;
  engine::Ref<engine::Selectable> select_;
  std::unique_ptr<engine::rx::Subject<engine::PointerEvent>> onPointerClick_;
  engine::rx::Disposable subscription_;
};

}  // namespace Vorn
