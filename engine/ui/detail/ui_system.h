// The UI's process-wide lists and passes: live canvases, the draw pass and the raycast.
#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "engine/core/ref.h"
#include "engine/ui/ui_rect.h"

namespace engine {
class Canvas;
class GameObject;
class Graphic;
class RenderDevice;
}  // namespace engine

namespace engine::ui_detail {

struct NodeCache;

/// A raycast target found by the layout pass, with its rectangle then (rectangles only change in
/// layout) and the scroll-view clip around it.
struct Target {
  Ref<Graphic> graphic;
  UiRect rect;
  std::optional<UiRect> clip;
};

/// The clip below an element: its scroll view's viewport within the outer clip.
std::optional<UiRect> ClipOf(const NodeCache& node, const std::optional<UiRect>& outer);

class UiSystem {
 public:
  static void Register(Canvas* canvas);
  static void Unregister(Canvas* canvas);
  static const std::vector<Canvas*>& Canvases();
  /// Installs the canvas draw pass and the dispatcher's frame hook (once per process).
  static void EnsureHooks();
  /// Lays out and draws every canvas in order.
  static void Draw(RenderDevice& device);
  /// Raycast targets under the point, topmost first (canvas order, then hierarchy order), from
  /// the targets found after the last layout pass.
  static std::vector<Graphic*> RaycastAll(glm::vec2 screenPoint);
  /// The topmost of them, or null.
  static Graphic* RaycastTop(glm::vec2 screenPoint);
  /// Layout pass: forgets every canvas's targets and the cached canvas order.
  static void BeginLayout();
  /// Layout pass: the raycast targets of a canvas, in drawing order, to fill.
  static std::vector<Target>& TargetsOf(const Canvas* canvas);
};

}  // namespace engine::ui_detail
