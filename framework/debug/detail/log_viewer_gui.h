// The log viewer's immediate-mode drawing, kept apart so the component's header stays free of ImGui.
#pragma once

namespace KQ {
class LogViewer;
}

namespace KQ::detail {

/// Draws the open viewer over everything: the list of logs, the displayed log's Output with its
/// colour tags rendered, and the "Reset" and "Close" buttons. Call inside a GUI pass.
void DrawLogViewer(LogViewer& viewer);

}  // namespace KQ::detail
