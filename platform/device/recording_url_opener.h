// A URL opener that keeps what it was asked to open: tests and headless runs.
#pragma once

#include <string>
#include <vector>

#include "platform/device/url_opener.h"

namespace platform {

/// Records every URL and opens nothing, so no browser starts from a test. Main thread only.
class RecordingUrlOpener final : public UrlOpener {
 public:
  bool OpenUrl(const std::string& url) override {
    opened_.push_back(url);
    return true;
  }
  /// Every URL asked for, oldest first.
  const std::vector<std::string>& opened() const { return opened_; }
  void Clear() { opened_.clear(); }

 private:
  std::vector<std::string> opened_;
};

}  // namespace platform
