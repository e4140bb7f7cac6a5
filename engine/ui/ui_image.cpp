// UiImage: fill geometry and drawing.
#include "engine/ui/ui_image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/field_reader.h"
#include "engine/render/painter.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "engine/ui/detail/ui_fields.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

// Draws an image as a sprite, a plain or rounded rectangle, or a part of these set by the fill
// amount. FilledImageGeometry turns a rectangle and an amount into an outline with y up, and Draw
// converts to device rows just before painting. For straight fills Draw takes points 0 and 2 of
// that outline as the minimum and maximum corners, so their order must stay. A partial radial fill
// is a polygon that starts at the centre. A sprite that does not load falls through to the plain
// shapes.
constexpr float kPi = std::numbers::pi_v<float>;

// Start angle of a radial sweep, radians counter-clockwise from +x (y up).
float StartAngle(FillOrigin o) {
  switch (o) {
    case FillOrigin::Right:
      return 0;
    case FillOrigin::Top:
      return kPi / 2;
    case FillOrigin::Left:
      return kPi;
    case FillOrigin::Bottom:
      return -kPi / 2;
  }
  return 0;
}

// The sweep runs in the rectangle's own normalised square, so a radial fill looks the same on any
// aspect: the ray at `angle` meets the square's edge, which is then stretched onto the rectangle.
glm::vec2 OnBoundary(const UiRect& r, float angle) {
  glm::vec2 d(std::cos(angle), std::sin(angle));
  // Dividing by the larger component puts the point on the edge of the square: 45 degrees gives
  // the corner (1, 1), 30 degrees about (1, 0.58). For a unit vector that component is at least
  // 0.7, so it is not zero.
  d /= std::max(std::abs(d.x), std::abs(d.y));
  return r.Center() + d * (r.Size() * 0.5f);
}

// Flips y up to rows counted from the top: y 100..150 on a screen 600 high starts at row 450.
RectF ToDevice(const UiRect& r, float h) { return {r.min.x, h - r.max.y, r.Width(), r.Height()}; }

}  // namespace

std::vector<glm::vec2> FilledImageGeometry(const UiRect& r, FillMethod method, FillOrigin origin, float amount,
                                           bool clockwise) {
  // The finite test comes first because std::clamp would let NaN through.
  amount = std::clamp(std::isfinite(amount) ? amount : 0.0f, 0.0f, 1.0f);
  if (amount <= 0 || r.IsEmpty()) return {};
  UiRect part = r;
  switch (method) {
    case FillMethod::Horizontal:
      // Origins other than Right grow from the left edge. At x 0..200 and amount 0.25, Right gives
      // 150..200 and the others 0..50.
      if (origin == FillOrigin::Right)
        part.min.x = r.max.x - r.Width() * amount;
      else
        part.max.x = r.min.x + r.Width() * amount;
      return {part.min, {part.max.x, part.min.y}, part.max, {part.min.x, part.max.y}};
    case FillMethod::Vertical:
      // Likewise, origins other than Top grow from the bottom edge.
      if (origin == FillOrigin::Top)
        part.min.y = r.max.y - r.Height() * amount;
      else
        part.max.y = r.min.y + r.Height() * amount;
      return {part.min, {part.max.x, part.min.y}, part.max, {part.min.x, part.max.y}};
    case FillMethod::Radial360: {
      if (amount >= 1) return {r.min, {r.max.x, r.min.y}, r.max, {r.min.x, r.max.y}};
      const float start = StartAngle(origin);
      // The sign carries the direction: a quarter clockwise is -pi / 2.
      const float sweep = 2 * kPi * amount * (clockwise ? -1.0f : 1.0f);
      // Boundary points at regular steps plus every corner the sweep passes, in sweep order.
      std::vector<float> steps;
      // A full turn has 64 steps, so 0.25 gets 16; very small amounts still get 2.
      const int n = std::max(2, static_cast<int>(std::ceil(amount * 64)));
      for (int i = 0; i <= n; ++i) steps.push_back(static_cast<float>(i) / n);
      const glm::vec2 c = r.Center();
      // Without the corners, the straight edge between two neighbouring steps could cut a corner
      // off.
      for (float a : {kPi / 4, 3 * kPi / 4, -3 * kPi / 4, -kPi / 4}) {  // the corners, normalised
        float turned = clockwise ? start - a : a - start;               // how far along the sweep the corner lies
        // Wraps into 0..2 pi, negatives included. Clockwise from the top, the corner at 45 degrees
        // lies 45 along the sweep, while the one at 135 gives -45 and becomes 315. For a quarter
        // sweep these are 0.5, which is kept, and 3.5, which is dropped.
        turned -= std::floor(turned / (2 * kPi)) * (2 * kPi);
        float rel = turned / std::abs(sweep);
        if (rel > 0 && rel < 1) steps.push_back(rel);
      }
      // The corners were appended after the regular steps, so they must be sorted into sweep order
      // or the outline would cross itself.
      std::sort(steps.begin(), steps.end());
      std::vector<glm::vec2> pts{c};
      for (float f : steps) pts.push_back(OnBoundary(r, start + sweep * f));
      // The reversal starts at index 1 so that the centre stays first.
      if (clockwise) std::reverse(pts.begin() + 1, pts.end());  // keep the outline counter-clockwise
      return pts;
    }
  }
  return {};
}

void UiImage::SetFillAmount(float a) { fillAmount_ = std::clamp(std::isfinite(a) ? a : 0.0f, 0.0f, 1.0f); }

void UiImage::Draw(UiDrawContext& ctx) {
  RectTransform* rt = GetRectTransform();
  const UiRect r = rt->ScreenRect();
  if (r.IsEmpty()) return;
  const Color c = DrawColor();
  const float h = ctx.screenHeight;
  const float radius = cornerRadius_ * ctx.scaleFactor;
  const float outline = outlineWidth_ * ctx.scaleFactor;
  if (outline > 0 && outlineColor_.a > 0) {
    // The outline is a larger filled shape painted before the image, not a stroke. Its radius
    // grows by the same width to keep the band even round the corners, while square corners stay
    // square.
    UiRect o{r.min - glm::vec2(outline), r.max + glm::vec2(outline)};
    ctx.painter.FillRoundedRect(ToDevice(o, h), radius > 0 ? radius + outline : 0, outlineColor_);
  }
  if (!sprite_.empty()) {
    if (auto tex = ctx.device.LoadTexture(sprite_)) {
      UiRect part = r;
      std::optional<RectF> src;
      if (type_ == ImageType::Filled && fillMethod_ != FillMethod::Radial360) {
        auto poly = FilledImageGeometry(r, fillMethod_, fillOrigin_, fillAmount_);
        // With nothing filled the picture is skipped, though the outline above is already drawn.
        if (poly.empty()) return;
        part = {poly[0], poly[2]};
        // The same share of the picture, so a filled sprite is cut, never squeezed.
        float tw = static_cast<float>(tex->Width()), th = static_cast<float>(tex->Height());
        float u0 = (part.min.x - r.min.x) / r.Width(), u1 = (part.max.x - r.min.x) / r.Width();
        // v runs down from the top edge. A vertical fill of 0.25 from the bottom gives v0 = 0.75
        // and v1 = 1, the lowest quarter of the picture.
        float v0 = (r.max.y - part.max.y) / r.Height(), v1 = (r.max.y - part.min.y) / r.Height();
        src = RectF{u0 * tw, v0 * th, (u1 - u0) * tw, (v1 - v0) * th};
      }
      ctx.painter.DrawTexture(*tex, src, ToDevice(part, h), 0, c);
      return;
    }
  }
  // Tested after the outline, which has its own alpha and shows even round a fully transparent
  // fill.
  if (c.a <= 0) return;
  if (type_ == ImageType::Filled) {
    auto poly = FilledImageGeometry(r, fillMethod_, fillOrigin_, fillAmount_, fillClockwise_);
    if (poly.empty()) return;
    if (fillMethod_ != FillMethod::Radial360) {
      // The radius goes to the cut part, so the moving end of a bar is rounded as well.
      UiRect part{poly[0], poly[2]};
      ctx.painter.FillRoundedRect(ToDevice(part, h), radius, c);
      return;
    }
    // A round image (corner radius of half its size or more) fills as a pie, not a square sweep.
    const glm::vec2 half = r.Size() * 0.5f;
    // Half a pixel of tolerance: a 40 by 40 image counts as round from a radius of 19.5.
    const bool round = radius >= std::min(half.x, half.y) - 0.5f;
    for (size_t i = 0; i < poly.size(); ++i) {
      glm::vec2& p = poly[i];
      if (round && i > 0) {
        glm::vec2 d = (p - r.Center()) / half;
        // Scales the offset to length 1 in units of the half size, which puts the point on the
        // inscribed ellipse: with a half size of 20, the corner (1, 1) moves to about 14.1 from
        // the centre on each axis.
        if (float len = glm::length(d); len > 0) p = r.Center() + d / len * half;
      }
      // Flipped after the rounding, which works with r.Center() in y-up coordinates.
      p.y = h - p.y;
    }
    ctx.painter.FillPolygon(poly, c);
    return;
  }
  if (radius > 0)
    ctx.painter.FillRoundedRect(ToDevice(r, h), radius, c);
  else
    ctx.painter.FillRect(ToDevice(r, h), c);
}

void UiImage::ReadFields(FieldReader& reader) {
  Graphic::ReadFields(reader);
  sprite_ = reader.String("sprite", sprite_);
  cornerRadius_ = ui_fields::MinFloat(reader, "cornerRadius", cornerRadius_, 0);
  outlineColor_ = reader.Color("outlineColor", outlineColor_);
  outlineWidth_ = ui_fields::MinFloat(reader, "outlineWidth", outlineWidth_, 0);
  type_ = ui_fields::Choice(reader, "type", type_, {{"simple", ImageType::Simple}, {"filled", ImageType::Filled}});
  fillMethod_ = ui_fields::Choice(reader, "fillMethod", fillMethod_,
                                  {{"horizontal", FillMethod::Horizontal},
                                   {"vertical", FillMethod::Vertical},
                                   {"radial360", FillMethod::Radial360}});
  fillOrigin_ = ui_fields::Choice(reader, "fillOrigin", fillOrigin_,
                                  {{"left", FillOrigin::Left},
                                   {"right", FillOrigin::Right},
                                   {"bottom", FillOrigin::Bottom},
                                   {"top", FillOrigin::Top}});
  fillAmount_ = ui_fields::RangedFloat(reader, "fillAmount", fillAmount_, 0.0f, 1.0f);
  fillClockwise_ = reader.Bool("fillClockwise", fillClockwise_);
}

}  // namespace engine
