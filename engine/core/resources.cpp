// Built-in resource folder access.
#include "engine/core/resources.h"

#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/file_io.h"
#include "engine/core/content_paths.h"
#include "engine/core/engine_reset.h"
#include "engine/core/log.h"
#include "engine/core/template.h"

namespace engine {
namespace {

std::map<std::string, std::shared_ptr<const Template>>& TemplateCache() {
  static std::map<std::string, std::shared_ptr<const Template>> c;
  return c;
}

[[maybe_unused]] const bool kResetRegistered =
    (EngineReset::Register("engine.resources", [] { Resources::ClearCache(); }), true);

std::optional<std::string> ReadAll(const std::filesystem::path& p) {
  Result<std::string> text = ReadInputFile(p);
  if (!text) {
    Log::Error(text.ErrorText());
    return std::nullopt;
  }
  return std::move(*text);
}

}  // namespace

std::optional<std::filesystem::path> Resources::Find(const std::string& name, const std::string& ext) {
  if (auto checked = ContentPaths::CheckName(name); !checked) {
    Log::Error("Resource name '" + Clipped(name) + "' refused: " + checked.ErrorText());
    return std::nullopt;
  }
  auto p = ContentPaths::Resources() / (name + ext);
  std::error_code ec;
  if (!std::filesystem::exists(p, ec)) return std::nullopt;
  // A FIFO or a device in its place is not a missing resource: say what it is.
  if (!std::filesystem::is_regular_file(p, ec)) {
    Log::Error(ReadInputFile(p).ErrorText());
    return std::nullopt;
  }
  return p;
}

std::shared_ptr<const Template> Resources::LoadTemplate(const std::string& name) {
  auto& cache = TemplateCache();
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  auto path = Find(name, ".json");
  if (!path) return nullptr;
  auto t = Template::Load(*path);
  if (!t) {
    Log::Error("Resource '" + Clipped(name) + "': " + t.ErrorText());
    return nullptr;
  }
  cache[name] = *t;
  return *t;
}

std::optional<nlohmann::ordered_json> Resources::LoadJson(const std::string& name) {
  auto path = Find(name, ".json");
  if (!path) return std::nullopt;
  auto text = ReadAll(*path);
  if (!text) return std::nullopt;
  auto j = nlohmann::ordered_json::parse(*text, nullptr, false);
  if (j.is_discarded()) {
    Log::Error("Resource '" + Clipped(name) + "': " + path->string() + ": not valid JSON");
    return std::nullopt;
  }
  return j;
}

std::optional<std::string> Resources::LoadText(const std::string& name) {
  auto path = Find(name, std::filesystem::path(name).has_extension() ? "" : ".txt");
  if (!path) return std::nullopt;
  return ReadAll(*path);
}

void Resources::UnloadAsset(const void* asset) {
  if (!asset) return;
  std::erase_if(TemplateCache(), [asset](const auto& entry) { return entry.second.get() == asset; });
}

void Resources::ClearCache() { TemplateCache().clear(); }

}  // namespace engine
