// How a canvas's units relate to screen pixels, so one layout fits every window.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/core/component.h"

namespace engine {

enum class CanvasScaleMode {
  ConstantPixelSize,    ///< one canvas unit is scaleFactor pixels
  ScaleWithScreenSize,  ///< the reference resolution is stretched to the screen
};

/// On a Canvas's object. In ScaleWithScreenSize mode the canvas keeps the reference resolution's
/// proportions: matchWidthOrHeight 0 fits the width, 1 the height, values between blend the two
/// logarithmically (so 0.5 on a screen twice as wide and as tall as the reference scales by 2).
/// Main thread only.
class CanvasScaler final : public Component {
 public:
  std::string TypeName() const override { return "CanvasScaler"; }

  CanvasScaleMode UiScaleMode() const { return mode_; }
  void SetUiScaleMode(CanvasScaleMode m) { mode_ = m; }
  glm::vec2 ReferenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(glm::vec2 r) { referenceResolution_ = r; }
  /// 0..1: 0 matches the width, 1 the height.
  float MatchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float m) { match_ = m; }
  /// The factor of ConstantPixelSize mode.
  float ScaleFactor() const { return scaleFactor_; }
  void SetScaleFactor(float f) { scaleFactor_ = f; }

  /// Screen points per canvas unit on a screen of that size (always > 0).
  float ScaleFor(glm::vec2 screenSize) const;

  void ReadFields(FieldReader& reader) override;

 private:
  CanvasScaleMode mode_ = CanvasScaleMode::ScaleWithScreenSize;
  glm::vec2 referenceResolution_{1334.0f, 750.0f};
  float match_ = 0.5f;
  float scaleFactor_ = 1.0f;
};

}  // namespace engine
