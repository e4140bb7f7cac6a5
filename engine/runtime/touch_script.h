// Scripted touches for headless runs: which fingers go down, move and lift in which frame.
#pragma once

#include <filesystem>
#include <glm/glm.hpp>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/result.h"

namespace engine {

/// A JSON script: {"frames": [{"frame": 10, "touches": [{"id": 0, "phase": "began", "x": 100,
/// "y": 200}]}, ...]} with phases began, moved, ended, canceled (stationary fingers need no entry).
/// Coordinates are screen points (pixels from the bottom-left, y up). An optional "drag" entry
/// {"id","from":[x,y],"to":[x,y], "frame","frames"} expands into began, moves over that many frames, and ended.
/// Frame numbers are 0..kMaxFrame (a drag's last frame included), finger ids 0..kMaxTouchId and
/// coordinates within +-1e6 pixels; anything else is refused with an error.
class TouchScript {
 public:
  static constexpr long kMaxFrame = 1'000'000'000;
  static constexpr int kMaxTouchId = 1'000'000;

  struct Event {
    int id;
    std::string phase;  // began, moved, ended, canceled
    glm::vec2 position;
  };

  /// Parses a script; an error naming what is wrong.
  static Result<TouchScript> Parse(const std::string& text);
  /// Reads and parses a script file; the error starts with the file's path.
  static Result<TouchScript> Load(const std::filesystem::path& file);

  /// Adds an event by hand (tests).
  void Add(long frame, Event e) { events_[frame].push_back(e); }
  /// Feeds this frame's events to Input.
  void Feed(long frame) const;
  long LastFrame() const { return events_.empty() ? -1 : events_.rbegin()->first; }

 private:
  std::map<long, std::vector<Event>> events_;
};

}  // namespace engine
