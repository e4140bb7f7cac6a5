// The orthographic camera that maps the world plane to screen pixels.
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"

namespace engine {

/// An orthographic camera looking along its transform's forward (+z unrotated), up along its up.
/// Its view is 2 * orthographicSize world units high and as wide as the screen's aspect allows;
/// the pixel size is always the live Screen's. Screen points are pixels from the bottom-left with y
/// up (world up is screen up); their z is the distance in front of the camera. Main thread only.
class Camera final : public Component {
 public:
  std::string TypeName() const override { return "Camera"; }

  /// The first enabled camera tagged "MainCamera", else the first enabled camera; null when none.
  static Camera* Main();
  /// Enabled cameras in the order they were enabled.
  static const std::vector<Camera*>& AllCameras();

  /// Half the view height in world units (the zoom).
  float OrthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float halfHeight) { orthographicSize_ = halfHeight; }
  /// The colour the frame is cleared to, unless a background gradient is set.
  Color BackgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(Color c) { backgroundColor_ = c; }
  /// A vertical gradient from top to bottom of the screen instead of the plain colour.
  bool HasBackgroundGradient() const { return backgroundGradient_; }
  Color GradientTop() const { return gradientTop_; }
  Color GradientBottom() const { return gradientBottom_; }
  void SetBackgroundGradient(bool on, Color top, Color bottom);

  int PixelWidth() const;
  int PixelHeight() const;
  /// Width over height of the screen.
  float Aspect() const;
  /// Screen pixels per world unit at the current zoom.
  float PixelsPerUnit() const;

  /// World point to (pixel x, pixel y, depth in front of the camera).
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  /// (pixel x, pixel y, depth in front of the camera) to a world point; the inverse of the above.
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  /// The matrix of WorldToScreenPoint (columns act on (x, y, z, 1)).
  glm::mat4 WorldToScreenMatrix() const;

  void ReadFields(FieldReader& reader) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  float orthographicSize_ = 5.0f;
  Color backgroundColor_ = Color::Rgb(49, 77, 121);
  bool backgroundGradient_ = false;
  Color gradientTop_ = Color::White();
  Color gradientBottom_ = Color::White();
};

}  // namespace engine
