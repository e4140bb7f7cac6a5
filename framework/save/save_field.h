// The stored fields of a save record: an explicit, ordered list of JSON names and members.
#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/core/field_reader.h"

namespace KQ {

/// One stored field: its JSON member name and the record's data member.
template <class Record, class Value>
struct SaveField {
  std::string_view name;
  Value Record::*member;
};

/// `KQ::Field("stageNo", &UserSaveData::stageNo_)`; list them in a record's static Fields() tuple,
/// in declaration order. Values: int32_t, int64_t, bool, float, double, std::string, and nested
/// records (types with their own Fields()), written as JSON objects.
template <class Record, class Value>
constexpr SaveField<Record, Value> Field(std::string_view name, Value Record::*member) {
  return {name, member};
}

/// A type whose stored fields are listed by a static Fields() tuple.
template <class T>
concept FieldRecord = requires {
  T::Fields();
};

namespace detail {

// Writes one member; a record's JSON keeps the order of these calls.
void WriteMember(nlohmann::ordered_json& out, std::string_view name, int32_t value);
void WriteMember(nlohmann::ordered_json& out, std::string_view name, int64_t value);
void WriteMember(nlohmann::ordered_json& out, std::string_view name, bool value);
void WriteMember(nlohmann::ordered_json& out, std::string_view name, float value);
void WriteMember(nlohmann::ordered_json& out, std::string_view name, double value);
void WriteMember(nlohmann::ordered_json& out, std::string_view name, const std::string& value);

// Reads one member when present (an absent or null member keeps `value`) through a reader
// under FieldPolicy::Throw: a member of another type or out of range throws engine::FieldError.
void ReadMember(engine::FieldReader& in, std::string_view name, int32_t& value);
void ReadMember(engine::FieldReader& in, std::string_view name, int64_t& value);
void ReadMember(engine::FieldReader& in, std::string_view name, bool& value);
void ReadMember(engine::FieldReader& in, std::string_view name, float& value);
void ReadMember(engine::FieldReader& in, std::string_view name, double& value);
void ReadMember(engine::FieldReader& in, std::string_view name, std::string& value);

// Nested records (defined below, after the record functions they use).
template <FieldRecord Nested>
void WriteMember(nlohmann::ordered_json& out, std::string_view name, const Nested& value);
template <FieldRecord Nested>
void ReadMember(engine::FieldReader& in, std::string_view name, Nested& value);

/// Reads the listed fields of `record` from a reader.
template <class Record>
void ReadFields(engine::FieldReader& reader, Record& record) {
  std::apply([&](const auto&... f) { (ReadMember(reader, f.name, record.*(f.member)), ...); }, Record::Fields());
}

/// Runs read over a reader of `in` that throws, turning its errors into SaveDataError.
void ReadStrict(const nlohmann::ordered_json& in, const std::function<void(engine::FieldReader&)>& read);

}  // namespace detail

/// The record's JSON object: every field of Record::Fields(), in list order.
template <class Record>
nlohmann::ordered_json FieldsToJson(const Record& record) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  std::apply([&](const auto&... f) { (detail::WriteMember(out, f.name, record.*(f.member)), ...); }, Record::Fields());
  return out;
}

/// Reads the listed fields of `in` (a JSON object) into `record`; unknown members are ignored and
/// absent ones keep their value. Throws SaveDataError for a member of the wrong type.
template <class Record>
void FieldsFromJson(const nlohmann::ordered_json& in, Record& record) {
  detail::ReadStrict(in, [&record](engine::FieldReader& reader) { detail::ReadFields(reader, record); });
}

namespace detail {

template <FieldRecord Nested>
void WriteMember(nlohmann::ordered_json& out, std::string_view name, const Nested& value) {
  out[std::string(name)] = FieldsToJson(value);
}

// An absent or null member keeps the nested record as it is; one that is no object throws.
template <FieldRecord Nested>
void ReadMember(engine::FieldReader& in, std::string_view name, Nested& value) {
  if (auto child = in.Child(std::string(name))) ReadFields(*child, value);
}

}  // namespace detail

}  // namespace KQ
