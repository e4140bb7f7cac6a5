// Conversions of stored field values to and from JSON members, strict on the way in.
#include "framework/save/save_field.h"

#include <cmath>
#include <limits>

#include "framework/save/save_data_error.h"

namespace KQ::detail {
namespace {

using Json = nlohmann::ordered_json;

const Json* Find(const Json& in, std::string_view name) {
  auto it = in.find(std::string(name));
  if (it == in.end() || it->is_null()) return nullptr;
  return &*it;
}

[[noreturn]] void Wrong(std::string_view name, const char* what) {
  throw SaveDataError("member '" + std::string(name) + "' is not " + what);
}

template <class Int>
void ReadInteger(const Json& in, std::string_view name, Int& value, const char* what) {
  const Json* v = Find(in, name);
  if (!v) return;
  if (v->is_number_unsigned()) {
    const uint64_t u = v->get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<Int>::max())) Wrong(name, what);
    value = static_cast<Int>(u);
  } else if (v->is_number_integer()) {
    const int64_t i = v->get<int64_t>();
    if (i < std::numeric_limits<Int>::min() || i > std::numeric_limits<Int>::max()) Wrong(name, what);
    value = static_cast<Int>(i);
  } else {
    Wrong(name, what);
  }
}

}  // namespace

void WriteMember(Json& out, std::string_view name, int32_t value) { out[std::string(name)] = value; }
void WriteMember(Json& out, std::string_view name, int64_t value) { out[std::string(name)] = value; }
void WriteMember(Json& out, std::string_view name, bool value) { out[std::string(name)] = value; }
void WriteMember(Json& out, std::string_view name, float value) { out[std::string(name)] = value; }
void WriteMember(Json& out, std::string_view name, double value) { out[std::string(name)] = value; }
void WriteMember(Json& out, std::string_view name, const std::string& value) { out[std::string(name)] = value; }

void ReadMember(const Json& in, std::string_view name, int32_t& value) {
  ReadInteger(in, name, value, "a 32-bit integer");
}

void ReadMember(const Json& in, std::string_view name, int64_t& value) {
  ReadInteger(in, name, value, "a 64-bit integer");
}

void ReadMember(const Json& in, std::string_view name, bool& value) {
  const Json* v = Find(in, name);
  if (!v) return;
  if (!v->is_boolean()) Wrong(name, "a boolean");
  value = v->get<bool>();
}

void ReadMember(const Json& in, std::string_view name, float& value) {
  const Json* v = Find(in, name);
  if (!v) return;
  if (!v->is_number()) Wrong(name, "a number");
  const double d = v->get<double>();
  if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max()) Wrong(name, "a number in float range");
  value = static_cast<float>(d);
}

void ReadMember(const Json& in, std::string_view name, double& value) {
  const Json* v = Find(in, name);
  if (!v) return;
  if (!v->is_number()) Wrong(name, "a number");
  value = v->get<double>();
}

void ReadMember(const Json& in, std::string_view name, std::string& value) {
  const Json* v = Find(in, name);
  if (!v) return;
  if (!v->is_string()) Wrong(name, "a string");
  value = v->get<std::string>();
}

}  // namespace KQ::detail
