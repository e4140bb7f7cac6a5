// Where a font named in content or code lives on disk.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

/// The file of the font `name`: `<content>/fonts/<name>.ttf|.otf` first, then the Debian
/// system fonts "DejaVuSans", "DejaVuSans-Bold" and "IPAGothic". Nullopt when none exists.
std::optional<std::filesystem::path> FindFontFile(const std::string& name);

}  // namespace engine
