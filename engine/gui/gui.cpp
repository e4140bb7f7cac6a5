// Gui: pass registration and the public view of the host's input state.
#include "engine/gui/gui.h"

#include <imgui.h>

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/engine_reset.h"
#include "engine/gui/detail/gui_passes.h"

namespace engine {
namespace detail {

std::vector<GuiPassEntry>& GuiPasses() {
  static std::vector<GuiPassEntry> passes;
  return passes;
}

GuiInputState& GuiInput() {
  static GuiInputState state;
  return state;
}

void DropDeadPasses() {
  std::erase_if(GuiPasses(), [](const GuiPassEntry& e) { return !*e.alive; });
}

void RegisterGuiReset() {
  static bool done = false;
  if (done) return;
  done = true;
  // The host is owned by whoever made it; only the passes outlive a test on their own.
  EngineReset::Register("engine.gui", [] {
    for (auto& p : GuiPasses()) *p.alive = false;
    GuiPasses().clear();
  });
}

}  // namespace detail

namespace {
long gNextSeq = 0;
}

bool Gui::IsHosted() { return detail::GuiInput().hosted; }
bool Gui::WantsPointer() { return detail::GuiInput().hosted && detail::GuiInput().wantsPointer; }
bool Gui::WantsKeyboard() { return detail::GuiInput().hosted && detail::GuiInput().wantsKeyboard; }

rx::Disposable Gui::AddPass(std::function<void()> draw, int order) {
  detail::RegisterGuiReset();
  auto alive = std::make_shared<bool>(true);
  auto& passes = detail::GuiPasses();
  detail::GuiPassEntry entry{order, gNextSeq++, std::move(draw), alive};
  auto pos = std::upper_bound(passes.begin(), passes.end(), entry, [](const auto& a, const auto& b) {
    return a.order < b.order || (a.order == b.order && a.seq < b.seq);
  });
  passes.insert(pos, std::move(entry));
  std::weak_ptr<bool> weak = alive;
  return rx::Disposable::Create([weak] {
    if (auto a = weak.lock()) {
      *a = false;
      // Removed at once unless the host is walking the list; then it drops it after the walk.
      if (!detail::GuiInput().runningPasses) detail::DropDeadPasses();
    }
  });
}

rx::Disposable Gui::AddPass(const Component& owner, std::function<void()> draw, int order) {
  rx::Disposable d = AddPass(std::move(draw), order);
  d.AddTo(owner);
  return d;
}

int Gui::PassCount() {
  return static_cast<int>(std::count_if(detail::GuiPasses().begin(), detail::GuiPasses().end(),
                                        [](const detail::GuiPassEntry& e) { return *e.alive; }));
}

}  // namespace engine
