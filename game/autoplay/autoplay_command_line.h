// The program's autoplay options, taken out of the command line before the engine reads the rest.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/result.h"
#include "game/autoplay/autoplay.h"

namespace Vorn {

/// `--autoplay N` (1..100000 stages) and `--autoplay-report FILE`.
struct AutoplayCommandLine {
  /// Set when --autoplay was given.
  std::optional<AutoplayOptions> options;
  /// The arguments that are not autoplay's, in order, for engine::CommandLine::Parse.
  std::vector<std::string> rest;

  static constexpr int kMaxStages = 100000;

  /// Takes the autoplay options out of args; an error naming the bad one (a report file without
  /// --autoplay is one).
  static engine::Result<AutoplayCommandLine> Parse(const std::vector<std::string>& args);
  /// The lines --help adds for them.
  static std::string Usage();
};

}  // namespace Vorn
