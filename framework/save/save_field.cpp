// Conversions of stored field values to and from JSON members, strict on the way in.
#include "framework/save/save_field.h"

#include "framework/save/save_data_error.h"

namespace KQ::detail {
namespace {

using Json = nlohmann::ordered_json;

}  // namespace

void WriteMember(Json& out, std::string_view name, int32_t value) { out[std::string(name)] = value; }
void WriteMember(Json& out, std::string_view name, int64_t value) { out[std::string(name)] = value; }
void WriteMember(Json& out, std::string_view name, bool value) { out[std::string(name)] = value; }
void WriteMember(Json& out, std::string_view name, float value) { out[std::string(name)] = value; }
void WriteMember(Json& out, std::string_view name, double value) { out[std::string(name)] = value; }
void WriteMember(Json& out, std::string_view name, const std::string& value) { out[std::string(name)] = value; }

void ReadMember(engine::FieldReader& in, std::string_view name, int32_t& value) {
  value = in.Int(std::string(name), value);
}

void ReadMember(engine::FieldReader& in, std::string_view name, int64_t& value) {
  value = in.Int64(std::string(name), value);
}

void ReadMember(engine::FieldReader& in, std::string_view name, bool& value) {
  value = in.Bool(std::string(name), value);
}

void ReadMember(engine::FieldReader& in, std::string_view name, float& value) {
  value = in.Float(std::string(name), value);
}

void ReadMember(engine::FieldReader& in, std::string_view name, double& value) {
  value = in.Double(std::string(name), value);
}

void ReadMember(engine::FieldReader& in, std::string_view name, std::string& value) {
  value = in.String(std::string(name), value);
}

void ReadStrict(const Json& in, const std::function<void(engine::FieldReader&)>& read) {
  // Reading does not depend on member order; what is stored keeps its own.
  const nlohmann::json members = in;
  engine::FieldReader reader(members, std::string(), engine::FieldPolicy::Throw);
  try {
    read(reader);
  } catch (const engine::FieldError& e) {
    throw SaveDataError(e.what());
  }
}

}  // namespace KQ::detail
