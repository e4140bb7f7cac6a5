// JSON and text pieces the checker's report and the stored search verdicts write alike, so a rope
// list or a length reads the same in both files.
#pragma once

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/check/stage_run_plan.h"

namespace Vorn::check_json {

// Lengths to the millimetre: enough for a reader, and stable across runs' last float bits.
inline double Rounded(float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; }

// "12.3m", as the tables show lengths.
inline std::string Metres(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1fm", static_cast<double>(v));
  return buf;
}

// [["Pin1", "Pin2"], ...]
inline nlohmann::ordered_json RopesJson(const std::vector<CheckRope>& ropes) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const auto& [a, b] : ropes) list.push_back({a, b});
  return list;
}

// False for anything but a list of pin-name pairs.
inline bool ReadRopes(const nlohmann::ordered_json& j, std::vector<CheckRope>* out) {
  if (!j.is_array()) return false;
  for (const auto& r : j) {
    if (!r.is_array() || r.size() != 2 || !r[0].is_string() || !r[1].is_string()) return false;
    out->emplace_back(r[0].get<std::string>(), r[1].get<std::string>());
  }
  return true;
}

}  // namespace Vorn::check_json
