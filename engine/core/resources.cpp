// Built-in resource folder access.
#include "engine/core/resources.h"

#include <fstream>
#include <map>
#include <sstream>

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
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

std::optional<std::filesystem::path> Resources::Find(const std::string& name, const std::string& ext) {
  if (auto checked = ContentPaths::CheckName(name); !checked) {
    Log::Error("Resource name '" + Clipped(name) + "' refused: " + checked.ErrorText());
    return std::nullopt;
  }
  auto p = ContentPaths::Resources() / (name + ext);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(p, ec)) return std::nullopt;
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

void Resources::ClearCache() { TemplateCache().clear(); }

}  // namespace engine
