// CanvasScaler: the scale factor for a screen size.
#include "engine/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/field_reader.h"
#include "engine/ui/detail/ui_fields.h"

namespace engine {

float CanvasScaler::ScaleFor(glm::vec2 screen) const {
  if (mode_ == CanvasScaleMode::ConstantPixelSize) return std::max(scaleFactor_, 1e-4f);
  if (referenceResolution_.x <= 0 || referenceResolution_.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
  // Blending in log space makes 0.5 the geometric mean of the two fits: halfway in "how many
  // times bigger", which is what keeps a layout balanced between wide and tall screens.
  const float logW = std::log2(screen.x / referenceResolution_.x);
  const float logH = std::log2(screen.y / referenceResolution_.y);
  const float m = std::clamp(match_, 0.0f, 1.0f);
  return std::exp2(logW + (logH - logW) * m);
}

void CanvasScaler::ReadFields(FieldReader& reader) {
  mode_ = ui_fields::Choice(reader, "uiScaleMode", mode_,
                            {{"constantPixelSize", CanvasScaleMode::ConstantPixelSize},
                             {"scaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize}});
  referenceResolution_ = ui_fields::FiniteVec2(reader, "referenceResolution", referenceResolution_);
  if (referenceResolution_.x <= 0 || referenceResolution_.y <= 0) {
    reader.Fail("referenceResolution", "both sides must be greater than 0");
    referenceResolution_ = {1334.0f, 750.0f};
  }
  match_ = ui_fields::RangedFloat(reader, "matchWidthOrHeight", match_, 0.0f, 1.0f);
  scaleFactor_ = ui_fields::MinFloat(reader, "scaleFactor", scaleFactor_, 0.01f);
}

}  // namespace engine
