// The JSON of the server API's bodies: records listed by Fields() (framework/save/save_field.h),
// written compact in field order and read by name, unknown members ignored.
#pragma once

#include <concepts>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "framework/save/save_field.h"

namespace KQ::Network {

/// A body type the client can write: a record with Fields(), or one that writes itself
/// (`std::string ToJsonText() const`, for bases whose concrete type decides the fields).
template <class T>
concept JsonWritable = FieldRecord<T> || requires(const T& t) {
  { t.ToJsonText() } -> std::convertible_to<std::string>;
};

/// A body type the client can read: a default-constructible record with Fields().
template <class T>
concept JsonReadable = FieldRecord<T> && std::default_initializable<T>;

/// Compact JSON of `value`, fields in declaration order. Any thread.
template <JsonWritable T>
std::string ToJsonText(const T& value) {
  if constexpr (requires { value.ToJsonText(); })
    return std::string(value.ToJsonText());
  else
    return FieldsToJson(value).dump();
}

/// A new T read from one JSON object `text`. Throws for text that is not one JSON value, a value
/// that is not an object, or a member of the wrong type.
template <JsonReadable T>
std::shared_ptr<T> FromJsonText(std::string_view text) {
  const auto json = nlohmann::ordered_json::parse(text.begin(), text.end());
  if (!json.is_object()) throw std::runtime_error("the JSON is not an object");
  auto value = std::make_shared<T>();
  FieldsFromJson(json, *value);
  return value;
}

}  // namespace KQ::Network
