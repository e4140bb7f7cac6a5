// The engine's full-screen overlay canvas: above every other, blocking touches while it shows.
#pragma once

namespace engine {

class Canvas;
class Transform;

/// A process-wide canvas (kept across scene loads) at Canvas::kTopmostSortingOrder. Content
/// parented under root() (fades, loading views) shows above all UI; while any of it is active, a
/// full-screen raycast target covers the screen, so no control below can be pressed. Screen-space
/// renderers under it draw above every canvas. Main thread only.
class ScreenOverlay {
 public:
  /// The overlay's root transform, made on first use (again after a shutdown destroyed it).
  static Transform& Root();
  static Canvas& GetCanvas();
  /// Whether some content under the overlay is active, or some owner holds it (touches are
  /// blocked).
  static bool IsShowing();
  /// Blocks touches on behalf of content that draws above the UI but lives in its own scene (a
  /// loading view), until Release with the same owner. Holding twice is holding once.
  static void Hold(const void* owner);
  static void Release(const void* owner);
  /// Forgets every hold (engine reset; the object itself goes with the scenes).
  static void Reset();
  /// Updates the blocker from the content's state; the dispatcher calls it before each pass.
  static void Refresh();
};

}  // namespace engine
