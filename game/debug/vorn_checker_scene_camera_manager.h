// The checker scenes' orbiting camera: an angle, a radius and a height about an aim point,
// shown through our flat view.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "framework/core/singleton_component.h"

namespace engine {
class Camera;
}

namespace Vorn {

/// Component singleton. The orbit keeps its numbers as a camera circling the aim point in 3D
/// would (angle about the vertical axis in degrees, radius, height), and shows them through the
/// flat x/y view: the angle turns the view about the aim point (upright at kRestAngle), the
/// radius is the orthographic half-height, and the height lifts the view's centre above the aim
/// point. The orbit is about the aim point itself, so a first drag never jumps.
/// Fields with defaults: rotationSpeed 0.4 (degrees per pixel of horizontal drag), heightSpeed
/// 0.001 (units per pixel of vertical drag), zoomSpeed 0.1 (units per pixel of pinch change),
/// minRadius 1.5, maxRadius 5, minHeight 0.5, maxHeight 3; cameraPosTr (the camera's object),
/// cameraAimTr (the point it circles). Main thread only.
class VornCheckerSceneCameraManager final : public KQ::SingletonComponent<VornCheckerSceneCameraManager> {
 public:
  static constexpr std::string_view FullTypeName = "Vorn.VornCheckerSceneCameraManager";
  /// The angle at which the view stands upright; also the angle at creation.
  static constexpr float kRestAngle = -84.0f;

  std::string TypeName() const override { return std::string(FullTypeName); }
  void ReadFields(engine::FieldReader& reader) override;

  /// Reads the orbit back from the carrier: the angle is kRestAngle plus the view's turn, the
  /// radius the camera's half-height, the height the view centre's distance above the aim point
  /// along the view's up. Nothing is clamped here.
  void Initialize();
  /// angle += rotationSpeed × x; radius = clamp(radius − zoomSpeed × z, minRadius, maxRadius);
  /// height = clamp(height + heightSpeed × y, minHeight, maxHeight); then the view follows.
  void MoveCameraPos(float x, float y, float z);

  float CurrentAngle() const { return currentAngle_; }
  float CurrentRadius() const { return currentRadius_; }
  float CurrentHeight() const { return currentHeight_; }
  /// Where a 3D camera of this orbit would stand: the aim point plus
  /// (cos(angle) × radius, height, sin(angle) × radius).
  glm::vec3 OrbitPosition() const;

  void SetCameraTransforms(engine::Transform* cameraPosTr, engine::Transform* cameraAimTr);

 private:
  void PlaceView();

  float rotationSpeed_ = 0.4f;
  float heightSpeed_ = 0.001f;
  float zoomSpeed_ = 0.1f;
  float minRadius_ = 1.5f;
  float maxRadius_ = 5.0f;
  float minHeight_ = 0.5f;
  float maxHeight_ = 3.0f;
  engine::Ref<engine::Transform> cameraPosTr_;
  engine::Ref<engine::Transform> cameraAimTr_;
  float currentAngle_ = kRestAngle;
  float currentRadius_ = 4.3f;
  float currentHeight_ = 1.1f;
};

}  // namespace Vorn
