// A horizontal value slider: press or drag along it to set a value between min and max.
#pragma once

#include <string>

#include "engine/ui/selectable.h"

namespace engine {

class RectTransform;

/// value is kept within [minValue, maxValue] (rounded with wholeNumbers). Pressing or dragging
/// sets it from the finger's x across the slider's own rectangle. The fill rect's right anchor and
/// the handle rect's anchors follow the value. onValueChanged emits each change. Main thread only.
class Slider final : public Selectable {
 public:
  std::string TypeName() const override { return "Slider"; }

  float MinValue() const { return min_; }
  float MaxValue() const { return max_; }
  /// min must not exceed max (they are swapped otherwise).
  void SetRange(float min, float max);
  bool UsesWholeNumbers() const { return whole_; }
  void SetWholeNumbers(bool on);
  float Value() const { return value_; }
  void SetValue(float v, bool notify = true);
  /// value mapped to 0..1 over the range.
  float NormalizedValue() const;
  void SetFillRect(RectTransform* r);
  void SetHandleRect(RectTransform* r);
  rx::Observable<float> OnValueChangedAsObservable() const { return changed_.AsObservable(); }

  bool WantsDrag() const override { return IsInteractable(); }
  void OnDrag(const PointerEvent& e) override;
  void ReadFields(FieldReader& reader) override;

 protected:
  void OnPressed(const PointerEvent& e) override { SetFromScreen(e.position.x); }
  void Start() override { UpdateVisuals(); }
  void OnDestroy() override;

 private:
  float Clamp(float v) const;
  void SetFromScreen(float x);
  void UpdateVisuals();
  float min_ = 0, max_ = 1, value_ = 0;
  bool whole_ = false;
  Ref<RectTransform> fill_, handle_;
  rx::Subject<float> changed_;
};

}  // namespace engine
