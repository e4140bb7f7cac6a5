// The program's command-line options.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/result.h"

namespace engine {

struct CommandLine {
  bool headless = false;
  /// Stop after this many frames (-1 = run until the window closes; headless defaults to 1).
  long frames = -1;
  std::string screenshot;
  std::string script;
  std::string dataDir;
  /// Content folder (empty = $VORN_CONTENT_DIR, else the source tree's content/).
  std::string contentDir;
  int width = 1334;
  int height = 750;
  /// Scene to start in (empty = the program's boot scene).
  std::string scene;
  bool help = false;
  /// Run in the game's debug mode whatever its configuration says (the program applies it).
  bool debug = false;
  /// Simulated safe-area insets in pixels from the left, top, right and bottom edges
  /// (`--safe-area L,T,R,B`); absent: the whole window is safe.
  std::optional<std::array<int, 4>> safeArea;

  /// Parses argv; an error naming the bad option.
  static Result<CommandLine> Parse(const std::vector<std::string>& args);
  static std::string Usage(const std::string& program);
};

}  // namespace engine
