// Camera registry and the world <-> screen mapping.
#include "engine/render/camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/screen.h"

namespace engine {
namespace {
std::vector<Camera*>& Cameras() {
  static std::vector<Camera*> c;
  return c;
}
}  // namespace

Camera* Camera::Main() {
  auto& cams = Cameras();
  for (Camera* c : cams)
    if (c->GetGameObject().CompareTag("MainCamera")) return c;
  return cams.empty() ? nullptr : cams.front();
}

const std::vector<Camera*>& Camera::AllCameras() { return Cameras(); }

void Camera::OnEnable() { Cameras().push_back(this); }
void Camera::OnDisable() { std::erase(Cameras(), this); }

void Camera::SetBackgroundGradient(bool on, Color top, Color bottom) {
  backgroundGradient_ = on;
  gradientTop_ = top;
  gradientBottom_ = bottom;
}

int Camera::PixelWidth() const { return Screen::Width(); }
int Camera::PixelHeight() const { return Screen::Height(); }
float Camera::Aspect() const {
  return static_cast<float>(PixelWidth()) / static_cast<float>(std::max(1, PixelHeight()));
}

float Camera::PixelsPerUnit() const {
  // A zero or negative zoom would divide by zero; treat it as the smallest sensible view.
  float half = std::max(orthographicSize_, 1e-4f);
  return static_cast<float>(PixelHeight()) / (2.0f * half);
}

glm::mat4 Camera::WorldToScreenMatrix() const {
  // Scale is ignored: a camera's view is set by its zoom alone.
  const Transform& t = GetTransform();
  glm::mat4 camToWorld = glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
  float ppu = PixelsPerUnit();
  glm::mat4 toPixels(1.0f);
  toPixels[0][0] = ppu;
  toPixels[1][1] = ppu;  // world up is screen up: screen points grow upwards too
  toPixels[3][0] = static_cast<float>(PixelWidth()) * 0.5f;
  toPixels[3][1] = static_cast<float>(PixelHeight()) * 0.5f;
  return toPixels * glm::inverse(camToWorld);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  return glm::vec3(WorldToScreenMatrix() * glm::vec4(world, 1.0f));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  const Transform& t = GetTransform();
  float ppu = PixelsPerUnit();
  glm::vec3 local((screen.x - static_cast<float>(PixelWidth()) * 0.5f) / ppu,
                  (screen.y - static_cast<float>(PixelHeight()) * 0.5f) / ppu, screen.z);
  return t.Position() + t.Rotation() * local;
}

void Camera::ReadFields(FieldReader& reader) {
  orthographicSize_ = reader.Float("orthographicSize", orthographicSize_);
  if (orthographicSize_ <= 0) reader.Fail("orthographicSize", "must be greater than 0");
  backgroundColor_ = reader.Color("backgroundColor", backgroundColor_);
  backgroundGradient_ = reader.Bool("backgroundGradient", backgroundGradient_);
  gradientTop_ = reader.Color("gradientTop", gradientTop_);
  gradientBottom_ = reader.Color("gradientBottom", gradientBottom_);
}

}  // namespace engine
