// Sizes the strip kept free for the bottom banner and picks how the canvas scales.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace engine {
class RectTransform;
}

namespace Vorn {

/// On a canvas. Fields: `normalHeight` (160, canvas units), `bannerAreaImageTr` (path to the
/// strip's RectTransform). Acts once when created (Awake): the strip's height becomes
/// normalHeight, plus the safe area's bottom inset (whole pixels) on a phone that needs it; the
/// canvas's scaler, if any, matches height when screen height / width < 1334 / 750, else width.
class BannerAreaCanvas final : public engine::Component {
 public:
  static constexpr std::string_view FullTypeName = "Vorn.BannerAreaCanvas";
  /// The fixed reference size of a portrait canvas.
  static constexpr float ScreenHeight = 1334.0f;
  static constexpr float ScreenWidth = 750.0f;

  std::string TypeName() const override { return std::string(FullTypeName); }
  void ReadFields(engine::FieldReader& reader) override;

  /// The debug option that hides the banner: switches every live strip off, and each strip made
  /// later starts off, so the banner area does not come back with the next screen. Cleared by
  /// the engine reset.
  static void SetHiddenByDebug(bool hidden);
  static bool IsHiddenByDebug();

  /// The strip's height for the installed safe-area provider.
  float StripHeight() const;

  float normalHeight = 160.0f;
  engine::RectTransform* bannerAreaImageTr = nullptr;

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace Vorn
