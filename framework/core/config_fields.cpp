// ConfigFields: typed reads of an asset's JSON members.
#include "framework/core/config_fields.h"

#include <cmath>
#include <limits>

#include "engine/core/log.h"

namespace KQ {
namespace {
const nlohmann::ordered_json kNull;
}  // namespace

ConfigFields::ConfigFields(const nlohmann::ordered_json& object, std::string context)
    : object_(object), context_(std::move(context)) {}

const nlohmann::ordered_json* ConfigFields::Find(std::string_view name) {
  read_.emplace(name);
  if (!object_.is_object()) return nullptr;
  auto it = object_.find(std::string(name));
  if (it == object_.end() || it->is_null()) return nullptr;
  return &*it;
}

bool ConfigFields::Bool(std::string_view name, bool def) {
  const auto* v = Find(name);
  if (!v) return def;
  if (v->is_boolean()) return v->get<bool>();
  Fail(name, "is not a boolean; the default is used");
  return def;
}

int32_t ConfigFields::Int(std::string_view name, int32_t def) {
  const auto* v = Find(name);
  if (!v) return def;
  if (v->is_number_unsigned() && v->get<uint64_t>() <= uint64_t{std::numeric_limits<int32_t>::max()})
    return static_cast<int32_t>(v->get<uint64_t>());
  if (v->is_number_integer() && !v->is_number_unsigned()) {
    const int64_t i = v->get<int64_t>();
    if (i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max())
      return static_cast<int32_t>(i);
  }
  Fail(name, "is not a 32-bit integer; the default is used");
  return def;
}

float ConfigFields::Float(std::string_view name, float def) {
  const auto* v = Find(name);
  if (!v) return def;
  if (v->is_number()) {
    const double d = v->get<double>();
    if (std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max()) return static_cast<float>(d);
  }
  Fail(name, "is not a finite number; the default is used");
  return def;
}

std::string ConfigFields::String(std::string_view name, std::string def) {
  const auto* v = Find(name);
  if (!v) return def;
  if (v->is_string()) return v->get<std::string>();
  Fail(name, "is not a string; the default is used");
  return def;
}

const nlohmann::ordered_json& ConfigFields::Json(std::string_view name) {
  const auto* v = Find(name);
  return v ? *v : kNull;
}

void ConfigFields::Fail(std::string_view name, std::string_view what) const {
  engine::Log::Error(context_ + ": field '" + std::string(name) + "' " + std::string(what));
}

void ConfigFields::WarnUnread() const {
  if (!object_.is_object()) return;
  for (auto it = object_.begin(); it != object_.end(); ++it)
    if (!read_.contains(it.key())) engine::Log::Warning(context_ + ": unknown field '" + it.key() + "' is ignored");
}

}  // namespace KQ
