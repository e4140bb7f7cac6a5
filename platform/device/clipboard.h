// The system clipboard's text.
#pragma once

#include <string>

namespace platform {

/// Plain-text clipboard. Implementations: DesktopClipboard (SDL's clipboard) and MemoryClipboard
/// (a string in the process). Text is UTF-8. Main thread only.
class Clipboard {
 public:
  virtual ~Clipboard() = default;
  /// Puts `text` on the clipboard, replacing what was there.
  virtual void SetText(const std::string& text) = 0;
  /// The clipboard's text; empty when it holds none.
  virtual std::string GetText() = 0;
};

}  // namespace platform
