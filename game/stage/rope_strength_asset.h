// A stage's table that turns a rope's straight length into its strength factor.
#pragma once

#include <string>
#include <vector>

namespace engine {
class FieldReader;
}

namespace Vorn {

/// Ordered (threshold, strength) pairs; read-only once loaded. Pure; any thread.
class RopeStrengthAsset {
 public:
  struct RopeStrengthInfo {
    float LengthThreshold = 0.0f;  ///< world units; the entry applies to ropes at least this long
    float Strength = 0.0f;
  };

  RopeStrengthAsset() = default;
  explicit RopeStrengthAsset(std::vector<RopeStrengthInfo> list) : strengthInfoList_(std::move(list)) {}
  const std::vector<RopeStrengthInfo>& strengthInfoList() const { return strengthInfoList_; }

  /// A step function: the strength of the greatest threshold <= length (equal thresholds keep
  /// list order); below every threshold the smallest threshold's (the last listed of equals);
  /// 0 for an empty table. No interpolation.
  float GetStrengthFromLength(float length) const;

  /// Reads field `name`: [{"lengthThreshold": 0, "strength": 100}, ...]; malformed entries are
  /// reported on the field and left out.
  static RopeStrengthAsset Read(engine::FieldReader& reader, const std::string& name);

 private:
  std::vector<RopeStrengthInfo> strengthInfoList_;
};

}  // namespace Vorn
