// RopeStrengthAsset: the lookup and its authored form.
#include "game/stage/rope_strength_asset.h"

#include <algorithm>
#include <cmath>

#include "engine/core/field_reader.h"

namespace Vorn {

float RopeStrengthAsset::GetStrengthFromLength(float length) const {
  if (strengthInfoList_.empty()) return 0.0f;
  std::vector<RopeStrengthInfo> sorted = strengthInfoList_;
  std::stable_sort(sorted.begin(), sorted.end(), [](const RopeStrengthInfo& a, const RopeStrengthInfo& b) {
    return a.LengthThreshold > b.LengthThreshold;
  });
  for (const auto& e : sorted)
    if (e.LengthThreshold <= length) return e.Strength;
  return sorted.back().Strength;
}

RopeStrengthAsset RopeStrengthAsset::Read(engine::FieldReader& reader, const std::string& name) {
  std::vector<RopeStrengthInfo> out;
  const nlohmann::json& v = reader.Json(name);
  if (v.is_null()) return RopeStrengthAsset();
  if (!v.is_array()) {
    reader.Fail(name, "expected a list of {\"lengthThreshold\", \"strength\"}");
    return RopeStrengthAsset();
  }
  for (size_t i = 0; i < v.size(); ++i) {
    const auto& e = v[i];
    if (!e.is_object() || !e.contains("lengthThreshold") || !e.contains("strength") ||
        !e["lengthThreshold"].is_number() || !e["strength"].is_number() || e.size() != 2) {
      reader.Fail(name, "entry " + std::to_string(i) + " needs exactly a number lengthThreshold and strength");
      continue;
    }
    RopeStrengthInfo info{e["lengthThreshold"].get<float>(), e["strength"].get<float>()};
    if (!std::isfinite(info.LengthThreshold) || !std::isfinite(info.Strength) || info.Strength < 0) {
      reader.Fail(name, "entry " + std::to_string(i) + " needs finite values and a strength >= 0");
      continue;
    }
    out.push_back(info);
  }
  return RopeStrengthAsset(std::move(out));
}

}  // namespace Vorn
