// Command-line parsing, strict: an unknown option or a bad value is an error, not a guess.
#include "engine/runtime/command_line.h"

#include <charconv>

#include "engine/core/log.h"

namespace engine {
namespace {

bool ParseLong(const std::string& s, long* out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
  return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

Result<CommandLine> CommandLine::Parse(const std::vector<std::string>& args) {
  CommandLine c;
  auto fail = [&](const std::string& m) -> Result<CommandLine> { return Error{m}; };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string* out) {
      if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) return false;
      *out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      c.headless = true;
    } else if (a == "--help" || a == "-h") {
      c.help = true;
    } else if (a == "--debug") {
      c.debug = true;
    } else if (a == "--frames") {
      if (!value(&v) || !ParseLong(v, &c.frames) || c.frames < 1) return fail("--frames needs a positive whole number");
    } else if (a == "--screenshot") {
      if (!value(&c.screenshot)) return fail("--screenshot needs a file path");
    } else if (a == "--script") {
      if (!value(&c.script)) return fail("--script needs a file path");
    } else if (a == "--data-dir") {
      if (!value(&c.dataDir)) return fail("--data-dir needs a folder");
    } else if (a == "--content-dir") {
      if (!value(&c.contentDir)) return fail("--content-dir needs a folder");
    } else if (a == "--scene") {
      if (!value(&c.scene)) return fail("--scene needs a scene name");
    } else if (a == "--window") {
      long w = 0, h = 0;
      size_t x = std::string::npos;
      if (value(&v)) x = v.find('x');
      if (x == std::string::npos || !ParseLong(v.substr(0, x), &w) || !ParseLong(v.substr(x + 1), &h) || w < 16 ||
          h < 16 || w > 16384 || h > 16384)
        return fail("--window needs a size like 1334x750 (16..16384 each)");
      c.width = static_cast<int>(w);
      c.height = static_cast<int>(h);
    } else if (a == "--safe-area") {
      std::array<int, 4> insets{};
      bool ok = value(&v);
      size_t start = 0;
      for (int k = 0; ok && k < 4; ++k) {
        const size_t comma = k < 3 ? v.find(',', start) : v.size();
        long n = 0;
        ok = comma != std::string::npos && ParseLong(v.substr(start, comma - start), &n) && n >= 0 && n <= 16384;
        insets[k] = static_cast<int>(n);
        start = comma + 1;
      }
      if (!ok) return fail("--safe-area needs four insets in pixels like 88,0,88,42 (left,top,right,bottom; 0..16384)");
      c.safeArea = insets;
    } else {
      return fail("unknown option '" + Clipped(a) + "'");
    }
  }
  if (c.headless && c.frames < 0) c.frames = 1;
  return c;
}

std::string CommandLine::Usage(const std::string& program) {
  return "usage: " + program +
         " [options]\n"
         "  --headless          run without a window, exactly 1/60 s per frame (no display needed)\n"
         "  --frames N          stop after N frames (headless default: 1)\n"
         "  --screenshot PATH   write the last frame as a PNG\n"
         "  --script PATH       play scripted touches (JSON, format in content/README.md)\n"
         "  --data-dir DIR      persistent data folder (default $VORN_DATA_DIR, else\n"
         "                      $XDG_DATA_HOME/vorn, else ~/.local/share/vorn)\n"
         "  --content-dir DIR   content folder with scenes/, resources/, addressables/ (default\n"
         "                      $VORN_CONTENT_DIR, else the content/ folder of the source tree)\n"
         "  --window WxH        window or image size in pixels (default 1334x750)\n"
         "  --scene NAME        start in this scene (a file scenes/NAME.json) instead of the boot scene\n"
         "  --debug             debug mode, whatever the configuration asset says\n"
         "  --safe-area L,T,R,B simulate a phone's safe area: insets in pixels from the left, top,\n"
         "                      right and bottom edges of the window\n"
         "  --help              this text\n"
         "A windowed run needs a display (DISPLAY or WAYLAND_DISPLAY); over ssh use --headless or\n"
         "xvfb-run.\n";
}

}  // namespace engine
