// AutoplayCommandLine: two options, strict like the engine's own.
#include "game/autoplay/autoplay_command_line.h"

#include <charconv>

#include "engine/core/log.h"

namespace Vorn {

engine::Result<AutoplayCommandLine> AutoplayCommandLine::Parse(const std::vector<std::string>& args) {
  AutoplayCommandLine c;
  std::string report;
  bool hasReport = false;
  auto fail = [](const std::string& m) -> engine::Result<AutoplayCommandLine> { return engine::Error{m}; };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0;
    if (a == "--autoplay") {
      int n = 0;
      const std::string v = hasValue ? args[++i] : "";
      auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
      if (v.empty() || ec != std::errc() || p != v.data() + v.size() || n < 1 || n > kMaxStages)
        return fail("--autoplay needs a number of stages (1.." + std::to_string(kMaxStages) + ")");
      c.options = AutoplayOptions{};
      c.options->stages = n;
    } else if (a == "--autoplay-report") {
      if (!hasValue) return fail("--autoplay-report needs a file path");
      report = args[++i];
      hasReport = true;
    } else {
      c.rest.push_back(a);
    }
  }
  if (hasReport && !c.options) return fail("--autoplay-report needs --autoplay");
  if (c.options) c.options->reportFile = report;
  return c;
}

std::string AutoplayCommandLine::Usage() {
  return "  --autoplay N        play N stages from the saved one on by their recorded solutions,\n"
         "                      through the real screens and touches, then quit (window: watchable\n"
         "                      in real time; headless: runs until done unless --frames is given)\n"
         "  --autoplay-report F write a CSV row per autoplayed stage to F (result, frames, memory)\n";
}

}  // namespace Vorn
