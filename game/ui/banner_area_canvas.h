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
/// canvas's scaler, if any, matches height when the screen is wider than the scaler's reference
/// (screen height / width < reference height / width), else width: the whole reference layout
/// stays on screen whatever its shape, with the extra room above and below or at the sides.
class BannerAreaCanvas final : public engine::Component {
 public:
  static constexpr std::string_view FullTypeName = "Vorn.BannerAreaCanvas";
  /// The fixed reference size of a portrait canvas (the scaler's reference decides the match).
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
