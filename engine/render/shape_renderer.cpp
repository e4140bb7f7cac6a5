// Shape outlines are built in local units, mapped to pixels and handed to the painter.
#include "engine/render/shape_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

#include "engine/core/field_reader.h"
#include "engine/core/log.h"
#include "engine/render/detail/mesh.h"
#include "engine/render/directional_light.h"
#include "engine/render/painter.h"
#include "engine/render/render_device.h"

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

constexpr std::array<std::pair<std::string_view, ShapeKind>, 5> kKinds{{
    {"circle", ShapeKind::Circle},
    {"rect", ShapeKind::Rect},
    {"roundedRect", ShapeKind::RoundedRect},
    {"polygon", ShapeKind::Polygon},
    {"polyline", ShapeKind::Polyline},
}};

// Maps local points to pixels, merging runs closer than half a pixel: what cannot show is not
// drawn, so a dense path costs about its length on screen rather than its point count.
std::vector<glm::vec2> ToPixels(const DrawContext& ctx, const std::vector<glm::vec2>& local) {
  std::vector<glm::vec2> px;
  px.reserve(local.size());
  for (glm::vec2 q : local) {
    glm::vec2 p = ctx.Map(q);
    if (!px.empty() && glm::dot(p - px.back(), p - px.back()) < 0.25f) continue;
    px.push_back(p);
  }
  if (!local.empty() && px.size() > 1 && px.back() != ctx.Map(local.back())) px.back() = ctx.Map(local.back());
  return px;
}

Color Faded(Color c, float alpha) { return c.WithAlpha(c.a * std::clamp(alpha, 0.0f, 1.0f)); }

std::vector<glm::vec2> LocalOutline(const ShapeRenderer& s, float pixelScale) {
  std::vector<glm::vec2> pts;
  glm::vec2 h = s.Size() * 0.5f;
  switch (s.Kind()) {
    case ShapeKind::Circle: {
      int n = detail::CircleSegments(s.Radius() * pixelScale);
      for (int i = 0; i < n; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
        pts.push_back(s.Radius() * glm::vec2(std::cos(a), std::sin(a)));
      }
      break;
    }
    case ShapeKind::Rect:
      pts = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
      break;
    case ShapeKind::RoundedRect: {
      float r = std::clamp(s.CornerRadius(), 0.0f, std::min(h.x, h.y));
      int segs = std::max(2, detail::CircleSegments(r * pixelScale) / 4);
      detail::AppendArc(pts, {h.x - r, -h.y + r}, r, -0.5f * kPi, 0, segs);
      detail::AppendArc(pts, {h.x - r, h.y - r}, r, 0, 0.5f * kPi, segs);
      detail::AppendArc(pts, {-h.x + r, h.y - r}, r, 0.5f * kPi, kPi, segs);
      detail::AppendArc(pts, {-h.x + r, -h.y + r}, r, kPi, 1.5f * kPi, segs);
      break;
    }
    case ShapeKind::Polygon:
    case ShapeKind::Polyline:
      pts = s.Points();
      break;
  }
  return pts;
}

glm::vec2 CatmullRom(glm::vec2 p0, glm::vec2 p1, glm::vec2 p2, glm::vec2 p3, float t) {
  float t2 = t * t, t3 = t2 * t;
  return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                 (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The outline's extremes along a pixel direction: where a gradient along it starts and ends.
std::pair<glm::vec2, glm::vec2> Span(const std::vector<glm::vec2>& px, glm::vec2 dir) {
  float lo = glm::dot(px.front(), dir), hi = lo;
  for (glm::vec2 p : px) {
    lo = std::min(lo, glm::dot(p, dir));
    hi = std::max(hi, glm::dot(p, dir));
  }
  const glm::vec2 centre = px.front() - glm::dot(px.front(), dir) * dir;
  return {centre + lo * dir, centre + hi * dir};
}

glm::vec2 SafeUnit(glm::vec2 v) {
  const float l = glm::length(v);
  return l > 1e-6f ? v / l : glm::vec2(0.0f, 1.0f);
}

}  // namespace

std::optional<ShapeKind> ParseShapeKind(std::string_view name) {
  for (auto& [n, k] : kKinds)
    if (n == name) return k;
  return std::nullopt;
}

std::vector<glm::vec2> SmoothPath(const std::vector<glm::vec2>& points, bool closed, float pixelsPerUnit,
                                  float stepPx) {
  const int n = static_cast<int>(points.size());
  if (n < 3) return points;
  auto at = [&](int i) {
    if (closed) return points[static_cast<size_t>((i % n + n) % n)];
    return points[static_cast<size_t>(std::clamp(i, 0, n - 1))];
  };
  std::vector<glm::vec2> out;
  const int spans = closed ? n : n - 1;
  // The curve's own points are bounded too, whatever the spacing of the given ones.
  const int maxSteps = std::clamp(4 * static_cast<int>(ShapeRenderer::kMaxPoints) / spans, 1, 16);
  for (int i = 0; i < spans; ++i) {
    glm::vec2 p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    int steps = std::clamp(static_cast<int>(std::ceil(glm::distance(p1, p2) * pixelsPerUnit / stepPx)), 1, maxSteps);
    for (int k = 0; k < steps; ++k) out.push_back(CatmullRom(p0, p1, p2, p3, static_cast<float>(k) / steps));
  }
  if (!closed) out.push_back(points.back());
  return out;
}

void ShapeRenderer::Draw(const DrawContext& ctx) {
  Painter& p = ctx.painter;
  const float scale = ctx.PixelScale();
  if (!(scale > 0)) return;
  const Material* m = material_.get();
  const Color fill = m ? Times(m->color, EffectiveColor()) : EffectiveColor();
  const bool materialOutline = m && m->outlineWidth > 0;
  const Color outline = Faded(materialOutline ? m->outlineColor : outlineColor_, Alpha());
  const float outlinePx = (materialOutline ? m->outlineWidth : outlineWidth_) * scale;
  const bool shaded = m && kind_ != ShapeKind::Polyline && !fillScreen_ && filled_ &&
                      (m->gradientColor || m->style == MaterialStyle::Lit);

  if (fillScreen_) {
    p.FillRect({0, 0, static_cast<float>(ctx.device.Width()), static_cast<float>(ctx.device.Height())}, fill);
    return;
  }

  if (kind_ == ShapeKind::Polyline) {
    std::vector<glm::vec2> px = ToPixels(ctx, smooth_ ? SmoothPath(points_, closed_, scale) : points_);
    // The border is a wider stroke underneath, so it shows along both sides and round the caps.
    if (outlinePx > 0) p.StrokePolyline(px, thickness_ * scale + 2 * outlinePx, outline, closed_);
    p.StrokePolyline(px, thickness_ * scale, fill, closed_);
    return;
  }

  // Circles under an even scale go straight to the painter's circle, which tessellates in pixels.
  if (kind_ == ShapeKind::Circle && ctx.IsUniform() && !shaded) {
    glm::vec2 c = ctx.Map({0, 0});
    float r = radius_ * glm::length(ctx.AxisX());
    if (filled_) p.FillCircle(c, r, fill);
    if (outlinePx > 0) p.StrokeCircle(c, r, outlinePx, outline);
    return;
  }

  std::vector<glm::vec2> px = ToPixels(ctx, LocalOutline(*this, scale));
  if (shaded && px.size() >= 3) {
    // Local up, in pixels (the mapping already turns y downwards).
    Color from = fill, to = m->gradientColor ? Times(*m->gradientColor, EffectiveColor()) : fill;
    glm::vec2 dir = SafeUnit(ctx.AxisY());
    if (m->style == MaterialStyle::Lit) {
      const DirectionalLight* light = DirectionalLight::Main();
      const glm::vec3 world = light ? light->Direction() : glm::vec3(0.0f);
      const LitShade top = ShadeLit(from, world), bottom = ShadeLit(to, world);
      if (glm::length(top.towardsLight) > 0) {
        // The light's side in world x/y, as pixels: through the camera's turn, not the object's.
        const glm::vec3 local =
            glm::vec3(GetTransform().WorldToLocalMatrix() * glm::vec4(top.towardsLight, 0.0f, 0.0f));
        dir = SafeUnit(ctx.AxisX() * local.x + ctx.AxisY() * local.y);
        from = top.lit;
        to = bottom.shaded;
      } else {
        from = top.lit;
        to = bottom.lit;
      }
    }
    const auto [start, end] = Span(px, dir);
    // The ramp runs from the far end of dir back to its near end: `from` sits where dir points.
    p.FillPolygonGradient(px, to, from, start, end);
  } else if (filled_) {
    p.FillPolygon(px, fill);
  }
  if (outlinePx > 0) p.StrokePolyline(px, outlinePx, outline, true);
}

uint64_t ShapeRenderer::LookKey() const {
  // FNV-1a over the fields Draw reads; the mapping is the render system's part of the key.
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const void* data, size_t bytes) {
    const auto* b = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < bytes; ++i) h = (h ^ b[i]) * 1099511628211ull;
  };
  const Color fill = EffectiveColor(), outline = Faded(outlineColor_, Alpha());
  const float numbers[] = {size_.x,  size_.y,  radius_,   cornerRadius_, thickness_, outlineWidth_, fill.r, fill.g,
                           fill.b,   fill.a,   outline.r, outline.g,     outline.b,  outline.a};
  const uint8_t flags[] = {static_cast<uint8_t>(kind_), filled_, closed_, smooth_, fillScreen_};
  mix(numbers, sizeof(numbers));
  mix(flags, sizeof(flags));
  if (!points_.empty()) mix(points_.data(), points_.size() * sizeof(glm::vec2));
  if (const Material* m = material_.get()) {
    // The material's values, not its address: a reloaded library may reuse one.
    const Color g = m->gradientColor.value_or(Color());
    const float look[] = {m->color.r,        m->color.g,        m->color.b,        m->color.a,
                          g.r,               g.g,               g.b,               g.a,
                          m->outlineColor.r, m->outlineColor.g, m->outlineColor.b, m->outlineColor.a,
                          m->outlineWidth,   m->gradientColor ? 1.0f : 0.0f,
                          m->style == MaterialStyle::Lit ? 1.0f : 0.0f};
    mix(look, sizeof(look));
    if (m->style == MaterialStyle::Lit) {
      // A lit shape follows the main light, which may turn at any time.
      const DirectionalLight* light = DirectionalLight::Main();
      const glm::vec3 d = light ? light->Direction() : glm::vec3(0.0f);
      const float lit[] = {light ? 1.0f : 0.0f, d.x, d.y, d.z};
      mix(lit, sizeof(lit));
    }
  }
  return h == 0 ? 1 : h;
}

void ShapeRenderer::ReadFields(FieldReader& reader) {
  Renderer::ReadFields(reader);
  std::string kind = reader.String("kind", "rect");
  if (auto k = ParseShapeKind(kind))
    kind_ = *k;
  else
    reader.Fail("kind", "expected circle, rect, roundedRect, polygon or polyline, got '" + Clipped(kind) + "'");
  size_ = reader.Vec2("size", size_);
  if (size_.x < 0 || size_.y < 0) reader.Fail("size", "must not be negative");
  radius_ = reader.Float("radius", radius_);
  if (radius_ < 0) reader.Fail("radius", "must not be negative");
  cornerRadius_ = reader.Float("cornerRadius", cornerRadius_);
  if (cornerRadius_ < 0) reader.Fail("cornerRadius", "must not be negative");
  thickness_ = reader.Float("thickness", thickness_);
  if (thickness_ < 0) reader.Fail("thickness", "must not be negative");
  filled_ = reader.Bool("filled", filled_);
  closed_ = reader.Bool("closed", closed_);
  smooth_ = reader.Bool("smooth", smooth_);
  fillScreen_ = reader.Bool("fillScreen", fillScreen_);
  outlineColor_ = reader.Color("outlineColor", outlineColor_);
  outlineWidth_ = reader.Float("outlineWidth", outlineWidth_);
  if (reader.Has("material")) {
    const std::string name = reader.String("material");
    material_ = MaterialLibrary::Find(name);
    if (!material_) reader.Fail("material", "no material named '" + Clipped(name) + "' in resources/Materials.json");
  }
  if (outlineWidth_ < 0) reader.Fail("outlineWidth", "must not be negative");

  if (auto points = reader.Vec2List("points")) points_ = std::move(*points);
  if (points_.size() > kMaxPoints)
    reader.Fail("points", "has " + std::to_string(points_.size()) + " points, more than the " +
                              std::to_string(kMaxPoints) + " a shape may have");
  else if (kind_ == ShapeKind::Polygon && points_.size() < 3 && !fillScreen_)
    reader.Fail("points", "a polygon needs at least 3 points");
  else if (kind_ == ShapeKind::Polyline && points_.empty() && !fillScreen_)
    reader.Fail("points", "a polyline needs at least 1 point");
}

}  // namespace engine
