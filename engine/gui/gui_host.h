// Hosts Dear ImGui on one render device for the frames it lives through.
#pragma once

#include <memory>

namespace engine {

class RenderDevice;
namespace detail {
struct GuiHostState;
}

/// Creates the GUI context on `device` and joins the frame: in the Input phase (after every touch
/// source, FramePriority::kGuiInput) it reads the touches and starts the GUI frame, claiming the
/// touches that land on GUI windows; in the Gui phase it runs the passes and draws the result over
/// everything drawn so far, so screenshots include it. One host at a time: a second one logs an
/// error and stays inert. Destroy it before the device. Main thread only.
class GuiHost {
 public:
  explicit GuiHost(RenderDevice& device);
  ~GuiHost();
  GuiHost(const GuiHost&) = delete;
  GuiHost& operator=(const GuiHost&) = delete;

  /// False for an inert second host.
  bool IsActive() const;

 private:
  std::unique_ptr<detail::GuiHostState> s_;
};

}  // namespace engine
