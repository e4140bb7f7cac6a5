// Content and data folder resolution.
#include "engine/core/content_paths.h"

#include <cstdlib>

#include "engine/core/engine_reset.h"

#ifndef VORN_DEFAULT_CONTENT_DIR
#define VORN_DEFAULT_CONTENT_DIR "content"
#endif

namespace engine {
namespace {
std::filesystem::path gRoot;
std::filesystem::path gData;

// Back to the defaults (environment, then the built-in folder), as a fresh process finds them.
[[maybe_unused]] const bool kResetRegistered = (EngineReset::Register("engine.content_paths",
                                                                      [] {
                                                                        gRoot.clear();
                                                                        gData.clear();
                                                                      }),
                                                true);
}  // namespace

std::filesystem::path ContentPaths::Root() {
  if (!gRoot.empty()) return gRoot;
  if (const char* env = std::getenv("VORN_CONTENT_DIR"); env && *env) return env;
  return VORN_DEFAULT_CONTENT_DIR;
}

namespace {

// Why a name is refused; nullopt for a good one.
std::optional<std::string> Refusal(std::string_view name) {
  if (name.empty()) return "a name must not be empty";
  if (name.find('\0') != std::string_view::npos) return "a name must not contain a NUL byte";
  if (name.find('\\') != std::string_view::npos) return "a name uses '/' between folders, never a backslash";
  if (name.front() == '/' || std::filesystem::path(name).has_root_name())
    return "a name is relative to its content folder, not an absolute path";
  size_t start = 0;
  while (start <= name.size()) {
    size_t slash = name.find('/', start);
    std::string_view part =
        name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part == "..") return "a name must not climb out of its folder with '..'";
    if (part == "." || part.empty()) return "a name must not have empty or '.' parts";
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return std::nullopt;
}

}  // namespace

Result<void> ContentPaths::CheckName(std::string_view name) {
  if (auto why = Refusal(name)) return Error{*why};
  return Ok();
}

void ContentPaths::SetRoot(std::filesystem::path root) { gRoot = std::move(root); }

std::filesystem::path ContentPaths::PersistentData() {
  if (!gData.empty()) return gData;
  if (const char* env = std::getenv("VORN_DATA_DIR"); env && *env) return env;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "vorn";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "vorn";
  return "vorn-data";
}

void ContentPaths::SetPersistentData(std::filesystem::path dir) { gData = std::move(dir); }

}  // namespace engine
