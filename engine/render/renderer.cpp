// Renderer base: registration with the render system and the shared fields.
#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/field_reader.h"
#include "engine/render/render_system.h"

namespace engine {
namespace {
uint64_t gNextSequence = 1;
float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }
}  // namespace

float DrawContext::PixelScale() const { return std::sqrt(std::abs(Cross(AxisX(), AxisY()))); }

float DrawContext::Angle() const {
  glm::vec2 x = AxisX();
  return std::atan2(x.y, x.x) * 180.0f / std::numbers::pi_v<float>;
}

bool DrawContext::IsMirrored() const {
  // Local frames are y-up in world and screen space alike, and device rows grow downwards, so
  // "right cross down" is positive for an unmirrored picture.
  return Cross(AxisX(), -AxisY()) < 0;
}

bool DrawContext::IsUniform() const {
  glm::vec2 x = AxisX(), y = AxisY();
  float lx = glm::length(x), ly = glm::length(y);
  float tol = 1e-3f * std::max(lx, ly);
  return std::abs(lx - ly) <= tol && std::abs(glm::dot(x, y)) <= tol * std::max(lx, ly);
}

Color Renderer::EffectiveColor() const { return color_.WithAlpha(color_.a * std::clamp(alpha_, 0.0f, 1.0f)); }

void Renderer::OnEnable() {
  enableSequence_ = gNextSequence++;
  Prepare();
  RenderSystem::Register(this);
}

void Renderer::OnDisable() { RenderSystem::Unregister(this); }

void Renderer::ReadFields(FieldReader& reader) {
  sortingOrder_ = reader.Int("sortingOrder", sortingOrder_);
  color_ = reader.Color("color", color_);
  alpha_ = reader.Float("alpha", alpha_);
  if (alpha_ < 0 || alpha_ > 1) reader.Fail("alpha", "must be within 0..1");
  screenSpace_ = reader.Bool("screenSpace", screenSpace_);
}

}  // namespace engine
