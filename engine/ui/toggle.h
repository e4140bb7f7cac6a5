// An on/off switch: a click flips it; its mark shows while it is on.
#pragma once

#include <string>

#include "engine/ui/selectable.h"

namespace engine {

/// A Selectable that flips isOn on each click and shows its `graphic` (the check mark) only while
/// on. onValueChanged emits the new value whenever it changes (by click or SetIsOn). Main thread
/// only.
class Toggle final : public Selectable {
 public:
  std::string TypeName() const override { return "Toggle"; }

  bool IsOn() const { return isOn_; }
  /// Sets the value; emits on onValueChanged when it changes and notify is set.
  void SetIsOn(bool on, bool notify = true);
  Graphic* GetGraphic() const { return graphic_.Get(); }
  void SetGraphic(Graphic* g);
  rx::Observable<bool> OnValueChangedAsObservable() const { return changed_.AsObservable(); }

  void ReadFields(FieldReader& reader) override;

 protected:
  void OnClicked(const PointerEvent&) override { SetIsOn(!isOn_); }
  void Start() override { ShowMark(); }
  void OnDestroy() override;

 private:
  void ShowMark();
  bool isOn_ = false;
  Ref<Graphic> graphic_;
  rx::Subject<bool> changed_;
};

}  // namespace engine
