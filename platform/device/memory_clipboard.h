// A clipboard held in the process: tests and headless runs.
#pragma once

#include "platform/device/clipboard.h"

namespace platform {

/// Keeps the text in memory; nothing reaches the system clipboard. Main thread only.
class MemoryClipboard final : public Clipboard {
 public:
  void SetText(const std::string& text) override {
    text_ = text;
    ++sets_;
  }
  std::string GetText() override { return text_; }
  /// How many times SetText was called.
  int setCount() const { return sets_; }

 private:
  std::string text_;
  int sets_ = 0;
};

}  // namespace platform
