// One analytics event as a service hands it to its spool: kind, time and the SDK's fields.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

/// A field value exactly as the SDK got it.
using AnalyticsValue = std::variant<std::string, int64_t, double, bool>;

/// A field of a record; name is a string literal of the service.
struct AnalyticsField {
  const char* name;
  AnalyticsValue value;
};

/// An event on its way to the file and the collector. Cheap to make on the main thread: the
/// JSON text is written later, on the worker.
struct AnalyticsRecord {
  std::chrono::system_clock::time_point time;
  /// A string literal: "design", "progression", "ad", "event", ...
  const char* kind = "";
  std::vector<AnalyticsField> fields;
};

}  // namespace platform
