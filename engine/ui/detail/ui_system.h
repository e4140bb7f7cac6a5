// The UI's process-wide lists and passes: live canvases, the draw pass and the raycast.
#pragma once

#include <glm/glm.hpp>
#include <vector>

namespace engine {
class Canvas;
class GameObject;
class Graphic;
class RenderDevice;
}  // namespace engine

namespace engine::ui_detail {

class UiSystem {
 public:
  static void Register(Canvas* canvas);
  static void Unregister(Canvas* canvas);
  static const std::vector<Canvas*>& Canvases();
  /// Installs the canvas draw pass and the dispatcher's frame hook (once per process).
  static void EnsureHooks();
  /// Lays out and draws every canvas in order.
  static void Draw(RenderDevice& device);
  /// Raycast targets under the point, topmost first (canvas order, then hierarchy order).
  static std::vector<Graphic*> RaycastAll(glm::vec2 screenPoint);
};

}  // namespace engine::ui_detail
