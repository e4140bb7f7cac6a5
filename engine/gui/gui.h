// The immediate-mode GUI as the rest of the program sees it: whether it wants input, and passes.
#pragma once

#include <functional>

#include "engine/rx/disposable.h"

namespace engine {

class Component;

/// Process-wide queries and registration for the immediate-mode GUI (Dear ImGui, hosted by a
/// GuiHost). Pass functions call ImGui directly from their .cpp files; ImGui types never appear
/// in headers. Main thread only.
class Gui {
 public:
  /// True while a GuiHost is live.
  static bool IsHosted();
  /// True when the GUI's pointer is over one of its windows or is dragging one of its widgets,
  /// as of this frame's Input phase. UI and game code then leave the pointer alone; per touch,
  /// the GUI's fingers are TouchLayer::Gui (Input::OwnerOf, Touch::owner).
  static bool WantsPointer();
  /// True while a GUI text field has the keyboard focus.
  static bool WantsKeyboard();

  /// Runs `draw` in every Gui phase (between ImGui's NewFrame and Render) until the returned
  /// disposable is disposed. Lower `order` runs first; equal orders run in registration order.
  /// A pass that throws is logged, its unclosed windows are closed, and it stays registered.
  static rx::Disposable AddPass(std::function<void()> draw, int order = 0);
  /// The same, bound to `owner`: the pass ends when the component or its object is destroyed.
  static rx::Disposable AddPass(const Component& owner, std::function<void()> draw, int order = 0);
  /// Passes registered and not disposed.
  static int PassCount();
};

}  // namespace engine
