// A UI picture: a colour, a sprite or a rounded rectangle; optionally filled part-way.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/graphic.h"

namespace engine {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
/// Where a fill starts: Horizontal uses Left/Right, Vertical Bottom/Top, Radial360 any (the edge
/// the sweep starts from, measured from the centre).
enum class FillOrigin { Left, Right, Bottom, Top };

/// The filled part of a rectangle as a polygon in the same units (counter-clockwise, screen
/// y-up), empty for an amount of 0. amount is clamped to 0..1; clockwise only matters for radial
/// fills. Pure; any thread.
std::vector<glm::vec2> FilledImageGeometry(const UiRect& rect, FillMethod method, FillOrigin origin, float amount,
                                           bool clockwise = true);

/// Draws in its rectangle: the sprite (a picture of the resource folder, tinted by the colour)
/// when set, else a plain or rounded rectangle of the colour; an optional outline of outlineWidth
/// canvas units around it. A Filled image shows fillAmount of itself from fillOrigin; a round
/// one (cornerRadius at least half its size) fills radially as a pie. Main
/// thread only.
class UiImage final : public Graphic {
 public:
  std::string TypeName() const override { return "Image"; }

  const std::string& GetSprite() const { return sprite_; }
  void SetSprite(std::string name) { sprite_ = std::move(name); }
  /// Corner radius in canvas units (0: square corners); clamped to half the shorter side.
  float CornerRadius() const { return cornerRadius_; }
  void SetCornerRadius(float r) { cornerRadius_ = r; }
  Color OutlineColor() const { return outlineColor_; }
  float OutlineWidth() const { return outlineWidth_; }
  void SetOutline(Color c, float width) { outlineColor_ = c, outlineWidth_ = width; }

  ImageType Type() const { return type_; }
  void SetType(ImageType t) { type_ = t; }
  FillMethod GetFillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod m) { fillMethod_ = m; }
  FillOrigin GetFillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(FillOrigin o) { fillOrigin_ = o; }
  /// 0..1 (values outside are clamped).
  float FillAmount() const { return fillAmount_; }
  void SetFillAmount(float a);
  bool FillsClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool on) { fillClockwise_ = on; }

  void Draw(UiDrawContext& ctx) override;
  void ReadFields(FieldReader& reader) override;

 private:
  std::string sprite_;
  float cornerRadius_ = 0;
  Color outlineColor_ = Color::Clear();
  float outlineWidth_ = 0;
  ImageType type_ = ImageType::Simple;
  FillMethod fillMethod_ = FillMethod::Horizontal;
  FillOrigin fillOrigin_ = FillOrigin::Left;
  float fillAmount_ = 1.0f;
  bool fillClockwise_ = true;
};

}  // namespace engine
