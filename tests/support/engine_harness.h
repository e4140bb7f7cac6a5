// Boots the engine headless for a test: temporary data folder, fixed 1/60 s frames, scripted
// touches, captured logs. Boot and shutdown run the engine reset (engine/core/engine_reset.h), and
// every test executable's main (tests/support/main/test_main.cpp) runs it again after each test,
// so no test sees the process-wide state of another, whatever the order.
#pragma once

#include <filesystem>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace engine {
class RenderDevice;
}

namespace testing_support {

struct HarnessOptions {
  /// Content folder; empty means the repository's content/.
  std::filesystem::path contentRoot;
  /// Also opens a headless render device of this size (0 = no rendering).
  int renderWidth = 0;
  int renderHeight = 0;
};

class EngineHarness {
 public:
  explicit EngineHarness(HarnessOptions options = {});
  ~EngineHarness();
  EngineHarness(const EngineHarness&) = delete;
  EngineHarness& operator=(const EngineHarness&) = delete;

  /// Runs n frames of exactly 1/60 s.
  void Step(int frames = 1);
  /// Steps until done() or maxFrames passed; returns whether done() became true.
  bool StepUntil(const std::function<bool()>& done, int maxFrames = 600);
  /// Requests a scene load and steps until it completed; returns success.
  bool LoadScene(const std::string& name, bool additive = false);

  // Touches take effect in the next Step.
  void TouchDown(int id, glm::vec2 screen);
  void TouchMove(int id, glm::vec2 screen);
  void TouchUp(int id, glm::vec2 screen);

  /// Writes the last rendered frame (needs a render size).
  bool Screenshot(const std::filesystem::path& png);
  /// The headless render device (null without a render size).
  engine::RenderDevice* device();

  LogCapture& log() { return log_; }
  const std::filesystem::path& dataDir() const { return data_.path(); }

 private:
  struct Impl;
  LogCapture log_;
  TempDir data_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace testing_support
