// Reads a configuration asset's editor values from its JSON, with defaults and named complaints.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>

namespace KQ {

/// A view of one JSON object of a configuration asset. A missing field (or null) gives the default
/// silently; a field of the wrong type logs an error naming the asset and field (never its value)
/// and gives the default. Keep the JSON alive while reading. Main thread only.
class ConfigFields {
 public:
  /// `context` names the asset (and element) in messages, e.g. "KQ.Basic.Config".
  ConfigFields(const nlohmann::ordered_json& object, std::string context);

  /// The member as that type; `def` when absent, null or of another type (then logged).
  bool Bool(std::string_view name, bool def);
  int32_t Int(std::string_view name, int32_t def);
  float Float(std::string_view name, float def);
  std::string String(std::string_view name, std::string def = {});
  /// The raw member (null when absent), for nested data the asset parses itself.
  const nlohmann::ordered_json& Json(std::string_view name);

  /// Logs an error about a field: "<context>: field '<name>' <what>".
  void Fail(std::string_view name, std::string_view what) const;
  /// Warns once per member the asset never asked for (usually a misspelt field name).
  void WarnUnread() const;
  /// The name used in messages.
  const std::string& context() const { return context_; }

 private:
  const nlohmann::ordered_json* Find(std::string_view name);

  const nlohmann::ordered_json& object_;
  std::string context_;
  std::set<std::string, std::less<>> read_;
};

}  // namespace KQ
