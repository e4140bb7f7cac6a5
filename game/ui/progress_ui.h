// The stage progress bar: this stage and the next at its ends, a fill for the way between.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class UiImage;
class Text;
}  // namespace engine

namespace Vorn {

/// Fields: barImage (object path to a filled Image, a UiImage), currentStageText, nextStageText (object
/// paths to Texts), barRange (0.9: the share of the bar the progress spans; the rest is always
/// filled). The stage flow does not show it. Main thread only.
class ProgressUI final : public engine::Component {
 public:
  std::string TypeName() const override { return "Vorn.ProgressUI"; }
  void ReadFields(engine::FieldReader& reader) override;

  /// Activates the bar; the texts show stageID and stageID + 1.
  void Initialize(int stageID);
  /// Fill = 1 - barRange + (currentValue / allValue) x barRange, never emptier than 1 - barRange.
  /// A share that is not a finite number (allValue 0) counts as 0; the image keeps the fill in 0..1.
  void SetBarValue(int currentValue, int allValue);
  void SetBarValue(float currentValue, float allValue);

  float barRange() const { return barRange_; }
  engine::UiImage* barImage() const { return barImage_.Get(); }
  engine::Text* currentStageText() const { return currentStageText_.Get(); }
  engine::Text* nextStageText() const { return nextStageText_.Get(); }

 private:
  engine::Ref<engine::UiImage> barImage_;
  engine::Ref<engine::Text> currentStageText_;
  engine::Ref<engine::Text> nextStageText_;
  float barRange_ = 0.9f;
};

}  // namespace Vorn
