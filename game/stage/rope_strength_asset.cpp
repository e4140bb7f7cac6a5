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
  for (engine::FieldReader& e : reader.Children(name)) {
    const size_t before = reader.Errors().size();
    if (!e.Has("lengthThreshold")) e.Fail("lengthThreshold", "missing");
    if (!e.Has("strength")) e.Fail("strength", "missing");
    RopeStrengthInfo info{e.Float("lengthThreshold"), e.Float("strength")};
    if (info.Strength < 0) e.Fail("strength", "must be >= 0");
    e.ReportUnread();
    if (reader.Errors().size() == before) out.push_back(info);
  }
  return RopeStrengthAsset(std::move(out));
}

}  // namespace Vorn
