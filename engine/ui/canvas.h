// The root of a UI tree: where its elements are drawn and in which order against other canvases.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {

class Camera;
class RectTransform;

enum class CanvasRenderMode {
  ScreenSpaceOverlay,  ///< over the whole screen, above camera canvases
  ScreenSpaceCamera,   ///< on a plane in front of a UI camera, which fills the view
};

/// Lays out and draws the UI elements below it (every RectTransform in its subtree) after the
/// world. Canvases draw camera canvases first, then overlays, each by sortingOrder (lower first),
/// then the order they were enabled in; inside a canvas, in hierarchy order (children over their
/// parent, later siblings over earlier). A nested Canvas is laid out by its parent but draws and
/// sorts on its own. The canvas object needs a RectTransform, which is made full-screen; with a
/// CanvasScaler on the same object its units are reference pixels. Main thread only.
class Canvas final : public Component {
 public:
  std::string TypeName() const override { return "Canvas"; }

  /// The sorting order of the engine's full-screen overlay canvas, above every other.
  static constexpr int kTopmostSortingOrder = 32767;

  CanvasRenderMode RenderMode() const { return renderMode_; }
  void SetRenderMode(CanvasRenderMode m) { renderMode_ = m; }
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  /// The UI camera of a screen-space-camera canvas (null: the main camera).
  Camera* WorldCamera() const;
  void SetWorldCamera(Camera* camera);
  /// Distance of the canvas plane in front of its camera (world units).
  float PlaneDistance() const { return planeDistance_; }
  /// The camera its points go through: null for an overlay.
  Camera* EventCamera() const;

  /// Screen points per canvas unit (from the CanvasScaler, 1 without one; a nested canvas uses
  /// its root canvas's).
  float ScaleFactor() const;
  /// The canvas size in canvas units (the screen size over the scale factor).
  glm::vec2 Size() const;
  /// The canvas object's RectTransform (null when it has none).
  RectTransform* GetRectTransform() const;
  /// Whether another canvas above this one lays it out (it still draws and sorts on its own).
  bool IsNested() const;

  /// Enabled root canvases in drawing order (the last draws on top).
  static std::vector<Canvas*> DrawOrder();
  /// Lays out every enabled canvas for the current screen size.
  static void LayoutAll();
  /// Lays out this canvas's tree.
  void Layout();

  uint64_t EnableSequence() const { return enableSequence_; }
  void ReadFields(FieldReader& reader) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  CanvasRenderMode renderMode_ = CanvasRenderMode::ScreenSpaceOverlay;
  int sortingOrder_ = 0;
  Ref<Camera> worldCamera_;
  float planeDistance_ = 100.0f;
  float scaleFactor_ = 1.0f;
  uint64_t enableSequence_ = 0;
};

}  // namespace engine
