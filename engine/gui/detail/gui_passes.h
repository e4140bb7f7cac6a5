// The registered GUI passes, shared by the public registration and the host that runs them.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace engine::detail {

struct GuiPassEntry {
  int order = 0;
  long seq = 0;
  std::function<void()> draw;
  std::shared_ptr<bool> alive;  // false once the pass's disposable was disposed
};

/// Registered passes in run order (order, then registration).
std::vector<GuiPassEntry>& GuiPasses();
/// The live host's input state, for the public queries.
struct GuiInputState {
  bool hosted = false;
  bool wantsPointer = false;
  bool wantsKeyboard = false;
  bool windowed = false;
  bool runningPasses = false;  // the host is walking GuiPasses(): removal waits
};
GuiInputState& GuiInput();
/// Removes disposed passes.
void DropDeadPasses();
/// Registers the module's reset with the engine reset (idempotent).
void RegisterGuiReset();

}  // namespace engine::detail
