// ProgressUI: the two stage numbers and the bar's fill.
#include "game/ui/progress_ui.h"

#include <cmath>

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/text.h"

namespace Vorn {

// Reads the image, the two texts and the bar's range, then turns a stage number and a progress
// share into what they show. Initialize activates the object and writes the labels; SetBarValue
// moves the fill, its int form by way of the float one. A missing image or text is skipped.
void ProgressUI::ReadFields(engine::FieldReader& reader) {
  barImage_ = reader.Handle<engine::UiImage>("barImage");
  currentStageText_ = reader.Handle<engine::Text>("currentStageText");
  nextStageText_ = reader.Handle<engine::Text>("nextStageText");
  barRange_ = reader.Float("barRange", barRange_);
}

void ProgressUI::Initialize(int stageID) {
  GetGameObject().SetActive(true);
  if (engine::Text* t = currentStageText_.Get()) t->SetText(std::to_string(stageID));
  // Widened before adding, so that the largest int does not overflow.
  if (engine::Text* t = nextStageText_.Get()) t->SetText(std::to_string(static_cast<long long>(stageID) + 1));
}

void ProgressUI::SetBarValue(int currentValue, int allValue) {
  SetBarValue(static_cast<float>(currentValue), static_cast<float>(allValue));
}

void ProgressUI::SetBarValue(float currentValue, float allValue) {
  float share = currentValue / allValue;
  if (!std::isfinite(share)) share = 0.0f;
  // With barRange 0.9, 3 of 10 gives 0.1 + 0.3 x 0.9 = 0.37.
  if (engine::UiImage* bar = barImage_.Get()) bar->SetFillAmount(1.0f - barRange_ + share * barRange_);
}

}  // namespace Vorn
