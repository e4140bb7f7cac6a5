// Font lookup: content fonts first, then the system fonts the engine relies on.
#include "engine/render/font_files.h"

#include "engine/core/content_paths.h"

namespace engine {

std::optional<std::filesystem::path> FindFontFile(const std::string& name) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // A font name is a content name: one that could reach outside the fonts folder finds nothing.
  if (!ContentPaths::CheckName(name)) return std::nullopt;
  for (const char* ext : {".ttf", ".otf"}) {
    fs::path p = ContentPaths::Fonts() / (name + ext);
    if (fs::is_regular_file(p, ec)) return p;
  }
  static const std::pair<const char*, const char*> kSystem[] = {
      {"DejaVuSans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
      {"DejaVuSans-Bold", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
      {"IPAGothic", "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"},
  };
  for (auto& [n, path] : kSystem)
    if (name == n && fs::is_regular_file(path, ec)) return fs::path(path);
  return std::nullopt;
}

}  // namespace engine
