// Material shading and the content's material library.
#include "engine/render/material.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/content_paths.h"
#include "engine/core/engine_reset.h"
#include "engine/core/field_reader.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace engine {
namespace {

constexpr float kAmbient = 0.45f;
constexpr float kSideContrast = 0.35f;

Color Scaled(Color c, float k) {
  return {std::clamp(c.r * k, 0.0f, 1.0f), std::clamp(c.g * k, 0.0f, 1.0f), std::clamp(c.b * k, 0.0f, 1.0f), c.a};
}

struct Library {
  std::filesystem::path root;
  bool loaded = false;
  std::vector<std::shared_ptr<const Material>> all;
};

Library& TheLibrary() {
  static Library library;
  static const bool registered = [] {
    EngineReset::Register("engine.materials", [] { TheLibrary() = Library{}; });
    return true;
  }();
  (void)registered;
  return library;
}

void Load(Library& library) {
  library.all.clear();
  const auto json = Resources::LoadJson("Materials");
  if (!json) return;
  if (!json->is_object()) {
    Log::Error("Resource 'Materials': not a JSON object");
    return;
  }
  const nlohmann::json members = *json;
  FieldReader fields(members, "Materials", FieldPolicy::SkipObject);
  for (FieldReader& entry : fields.SeparateChildren("materials")) {
    auto m = std::make_shared<Material>();
    m->name = entry.String("name");
    if (m->name.empty()) entry.Fail("name", "a material needs a name");
    m->color = entry.Color("color", m->color);
    if (entry.Has("gradientColor")) m->gradientColor = entry.Color("gradientColor");
    m->outlineColor = entry.Color("outlineColor", m->outlineColor);
    m->outlineWidth = entry.Float("outlineWidth", 0.0f);
    if (!(m->outlineWidth >= 0 && m->outlineWidth <= 100)) entry.Fail("outlineWidth", "must be within 0..100");
    const std::string style = entry.String("style", "flat");
    if (style == "lit")
      m->style = MaterialStyle::Lit;
    else if (style != "flat")
      entry.Fail("style", "expected flat or lit, got '" + Clipped(style) + "'");
    for (const auto& other : library.all)
      if (other->name == m->name) entry.Fail("name", "a second material named '" + Clipped(m->name) + "'");
    entry.ReportUnread();
    if (!entry.Errors().empty()) {
      for (const std::string& e : entry.Errors()) Log::Error(e);
      continue;
    }
    library.all.push_back(std::move(m));
  }
  fields.ReportUnread();
  for (const std::string& e : fields.Errors()) Log::Error(e);
}

}  // namespace

LitShade ShadeLit(Color base, glm::vec3 lightDirection) {
  const float length = glm::length(lightDirection);
  if (!(length > 1e-6f)) return {Scaled(base, kAmbient), Scaled(base, kAmbient), glm::vec2(0.0f)};
  const glm::vec3 d = lightDirection / length;
  // The face looks towards -z: a light travelling along +z meets it head-on.
  const float facing = std::max(0.0f, d.z);
  const float brightness = kAmbient + (1.0f - kAmbient) * facing;
  const glm::vec2 side(d.x, d.y);
  const float sideways = glm::length(side);
  if (!(sideways > 1e-4f)) return {Scaled(base, brightness), Scaled(base, brightness), glm::vec2(0.0f)};
  // The light comes from where it travels away from.
  return {Scaled(base, brightness * (1.0f + kSideContrast * sideways)),
          Scaled(base, brightness * (1.0f - kSideContrast * sideways)), -side / sideways};
}

const std::vector<std::shared_ptr<const Material>>& MaterialLibrary::All() {
  Library& library = TheLibrary();
  const std::filesystem::path root = ContentPaths::Root();
  if (!library.loaded || library.root != root) {
    library.root = root;
    library.loaded = true;
    Load(library);
  }
  return library.all;
}

std::shared_ptr<const Material> MaterialLibrary::Find(std::string_view name) {
  for (const auto& m : All())
    if (m->name == name) return m;
  return nullptr;
}

}  // namespace engine
