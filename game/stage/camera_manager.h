// The stage camera's controller: smoothed follow of two target points, and the zoom to the goal.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Camera;
}

namespace Vorn {

/// Fields (object paths): mainCamera, cameraPosTr (where the camera goes), cameraAimTr (what it
/// looks at). Each late update the camera moves 30 % of the way to its targets and its zoom
/// (orthographic half-height) 30 % of the way to the target zoom; per frame, not per second.
/// Zooms are given for the 1334 x 750 shape: on a narrower screen (4:3, square, portrait) the
/// camera keeps that view's width and shows more above and below (FittedOrthoSize), so no stage
/// is cropped at the sides. Main thread only.
class CameraManager final : public engine::Component {
 public:
  static constexpr float kSmoothing = 0.3f;
  /// Width over height of the shape the stages' zooms are made for.
  static constexpr float kReferenceAspect = 1334.0f / 750.0f;

  /// The camera's half-height that shows what `orthoSize` shows on the reference shape, on a
  /// screen of width/height `aspect`: the same height when it is at least as wide, else the
  /// same width. Any thread.
  static float FittedOrthoSize(float orthoSize, float aspect);
  std::string TypeName() const override { return "Vorn.CameraManager"; }
  void ReadFields(engine::FieldReader& reader) override;

  /// Takes the current targets and zoom as the start and subscribes the late step (once).
  void Initialize();
  /// Targets focusPos (camera at focusPos + (0, 0, -10)) and zooms to orthoSize.
  void SetCameraFocus(const glm::vec3& focusPos, float orthoSize);
  /// Puts the camera on its targets and zoom at once, without the smoothing.
  void SnapToTargets();
  /// The target zoom and point the camera had when Initialize took them (the stage's own view).
  float initialOrthoSize() const { return initialOrthoSize_; }
  glm::vec3 initialFocus() const { return initialFocus_; }

  engine::Camera* mainCamera() const { return mainCamera_.Get(); }
  float toOrthoSize() const { return toOrthoSize_; }

 private:
  void Step();

  engine::Ref<engine::Camera> mainCamera_;
  engine::Ref<engine::Transform> cameraPosTr_;
  engine::Ref<engine::Transform> cameraAimTr_;
  glm::vec3 tempCameraAim_{0.0f};
  glm::vec3 tempCameraPos_{0.0f};
  float tempOrthoSize_ = 0.0f;
  float toOrthoSize_ = 0.0f;
  float initialOrthoSize_ = 0.0f;
  glm::vec3 initialFocus_{0.0f};
  bool initialized_ = false;
};

}  // namespace Vorn
