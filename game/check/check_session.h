// A headless engine of the checker's own: the game booted on a content folder with a throwaway
// data folder, fixed 1/60 s frames, nothing drawn unless a picture is asked for.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/check/temp_folder.h"

namespace Vorn {

/// Boots the engine and the game's components on construction and shuts both down on
/// destruction; the data folder is a fresh temporary one, removed at the end, so no player's
/// progress or preferences are read or written. The outside services (ads, analytics, social)
/// are off and the device services are the offline ones. One session at a time per process.
/// Main thread only.
class CheckSession {
 public:
  struct Options {
    /// Content folder; empty means the default (VORN_CONTENT_DIR or the source tree's content/).
    std::filesystem::path contentRoot;
    /// A headless render device of this size for Screenshot (0 = none; screen points then follow
    /// the engine's 1334 x 750 reference size).
    int renderWidth = 0;
    int renderHeight = 0;
    /// Stages as an asset server serves them (`vorn --asset-server`): the root `vorn-bundle
    /// build` wrote, and the version folder ("" keeps the configuration's). The session opens
    /// the served bundles before it counts as booted; a server that gives none fails the boot.
    std::string assetServer;
    std::string assetVersion;
  };

  explicit CheckSession(Options options);
  ~CheckSession();
  CheckSession(const CheckSession&) = delete;
  CheckSession& operator=(const CheckSession&) = delete;

  /// False when the engine could not boot (the reason is among errorLines()).
  bool IsBooted() const { return booted_; }
  /// Runs frames of exactly 1/60 s, or of the lengths SetFrameTimes gave.
  void Step(int frames = 1);
  /// Each later frame takes the length `next` returns, in seconds (a window's uneven frames);
  /// an empty function goes back to exact 1/60 s frames.
  void SetFrameTimes(std::function<double()> next);
  /// Steps until done() holds or maxFrames passed; whether done() held.
  bool StepUntil(const std::function<bool()>& done, int maxFrames);
  /// Frames stepped so far.
  long frame() const { return frame_; }
  /// Draws the scene as it stands and writes it as a PNG; false (with an error line) without a
  /// render device or when the file cannot be written.
  bool Screenshot(const std::filesystem::path& png);

  /// Error and exception lines the engine logged since the session began (or the last clear).
  const std::vector<std::string>& errorLines() const;
  void ClearErrorLines();
  /// The temporary data folder (gone after the session).
  const std::filesystem::path& dataDir() const { return dataDir_.path(); }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  TempFolder dataDir_;
  bool booted_ = false;
  long frame_ = 0;
};

}  // namespace Vorn
