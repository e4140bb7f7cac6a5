// VornCheckerSceneCameraManager: the orbit's numbers and the flat view they give.
#include "game/debug/vorn_checker_scene_camera_manager.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"

namespace Vorn {
namespace {

// Far enough behind the stage plane for everything on it, as the engine's cameras stand.
constexpr float kViewDepth = 10.0f;

// Reads a number strictly between 0 and 1e6. The negated test also catches NaN. A bad value is
// reported and def returned, so a caller passing the field's current value keeps it.
float ReadPositive(engine::FieldReader& reader, const char* name, float def) {
  const float v = reader.Float(name, def);
  if (!(v > 0 && v < 1e6f)) {
    reader.Fail(name, "must be above 0 and below 1e6");
    return def;
  }
  return v;
}

}  // namespace

void VornCheckerSceneCameraManager::ReadFields(engine::FieldReader& reader) {
  rotationSpeed_ = reader.Float("rotationSpeed", rotationSpeed_);
  heightSpeed_ = reader.Float("heightSpeed", heightSpeed_);
  zoomSpeed_ = reader.Float("zoomSpeed", zoomSpeed_);
  for (float* speed : {&rotationSpeed_, &heightSpeed_, &zoomSpeed_})
    if (!(std::abs(*speed) < 1e3f)) reader.Fail("rotationSpeed", "speeds must lie within ±1000");
  minRadius_ = ReadPositive(reader, "minRadius", minRadius_);
  maxRadius_ = ReadPositive(reader, "maxRadius", maxRadius_);
  minHeight_ = ReadPositive(reader, "minHeight", minHeight_);
  maxHeight_ = ReadPositive(reader, "maxHeight", maxHeight_);
  // MoveCameraPos hands these pairs to std::clamp, whose behaviour is undefined when the upper
  // bound lies below the lower.
  if (maxRadius_ < minRadius_) reader.Fail("maxRadius", "must not be below minRadius");
  if (maxHeight_ < minHeight_) reader.Fail("maxHeight", "must not be below minHeight");
  if (auto* t = reader.Object("cameraPosTr")) cameraPosTr_ = t->GetTransform().GetRef<engine::Transform>();
  if (auto* t = reader.Object("cameraAimTr")) cameraAimTr_ = t->GetTransform().GetRef<engine::Transform>();
}

// Only swaps the references, and null clears one. The orbit's numbers and the view stay as they
// are until Initialize or MoveCameraPos is called.
void VornCheckerSceneCameraManager::SetCameraTransforms(engine::Transform* cameraPosTr,
                                                        engine::Transform* cameraAimTr) {
  cameraPosTr_ = cameraPosTr ? cameraPosTr->GetRef<engine::Transform>() : engine::Ref<engine::Transform>();
  cameraAimTr_ = cameraAimTr ? cameraAimTr->GetRef<engine::Transform>() : engine::Ref<engine::Transform>();
}

// Without a carrier or an aim point the earlier numbers stay. Without a camera on the carrier only
// the radius does.
void VornCheckerSceneCameraManager::Initialize() {
  engine::Transform* carrier = cameraPosTr_.Get();
  engine::Transform* aim = cameraAimTr_.Get();
  if (!carrier || !aim) return;
  const float roll = carrier->EulerAngles().z;
  // Undoing the view's rotation puts the offset on the view's own axes, so y is the lift even in a
  // turned view: turned by 90 degrees and standing at (-2, 0) from the aim point, it reads back as
  // height 2.
  const glm::vec3 offset = glm::inverse(carrier->Rotation()) * (carrier->Position() - aim->Position());
  // A roll above 180 is taken as a turn the other way: 350 becomes -10 and the angle -94.
  currentAngle_ = kRestAngle + (roll > 180.0f ? roll - 360.0f : roll);
  currentHeight_ = offset.y;
  if (auto* camera = carrier->GetGameObject().GetComponent<engine::Camera>())
    currentRadius_ = camera->OrthographicSize();
}

// The angle is neither limited nor wrapped. A positive z shrinks the half-height and so zooms in:
// z = 5 at the default speed takes a radius of 4.3 to 3.8.
void VornCheckerSceneCameraManager::MoveCameraPos(float x, float y, float z) {
  currentAngle_ += rotationSpeed_ * x;
  currentRadius_ = std::clamp(currentRadius_ - zoomSpeed_ * z, minRadius_, maxRadius_);
  currentHeight_ = std::clamp(currentHeight_ + heightSpeed_ * y, minHeight_, maxHeight_);
  PlaceView();
}

// Computed from the numbers alone, and the view is not placed here. Without an aim point the orbit
// is about the origin. The default numbers give roughly (0.45, 1.1, -4.28) from the aim point.
glm::vec3 VornCheckerSceneCameraManager::OrbitPosition() const {
  const glm::vec3 aim = cameraAimTr_ ? cameraAimTr_.Get()->Position() : glm::vec3(0.0f);
  const float a = glm::radians(currentAngle_);
  return aim + glm::vec3(std::cos(a) * currentRadius_, currentHeight_, std::sin(a) * currentRadius_);
}

void VornCheckerSceneCameraManager::PlaceView() {
  engine::Transform* carrier = cameraPosTr_.Get();
  engine::Transform* aim = cameraAimTr_.Get();
  if (!carrier || !aim) return;
  const glm::quat turn = glm::angleAxis(glm::radians(currentAngle_ - kRestAngle), glm::vec3(0, 0, 1));
  // The lift turns with the view, so the aim point stays on the view's vertical centre line,
  // currentHeight_ below its middle.
  glm::vec3 at = aim->Position() + turn * glm::vec3(0.0f, currentHeight_, 0.0f);
  // Depth is fixed relative to the aim point. Zooming goes through the orthographic size below,
  // since distance doesn't change the scale of an orthographic view.
  at.z = aim->Position().z - kViewDepth;
  carrier->SetPosition(at);
  carrier->SetRotation(turn);
  if (auto* camera = carrier->GetGameObject().GetComponent<engine::Camera>())
    camera->SetOrthographicSize(currentRadius_);
}

}  // namespace Vorn
