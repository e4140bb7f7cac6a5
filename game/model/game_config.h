// The game's settings asset "GameConfig".
#pragma once

#include <string_view>

#include "framework/core/config_asset.h"

namespace Vorn {

/// Read-only after loading; obtain it through Instance() (null when the asset is missing).
/// Asset field: doNotMoveThreshold.
class GameConfig : public KQ::ConfigAsset<GameConfig> {
 public:
  static constexpr std::string_view ConfigName = "GameConfig";

  /// The values of a newly made asset.
  GameConfig() = default;

  /// Seconds the running character may keep (almost) still before the stage counts as lost.
  float DoNotMoveThreshold() const { return doNotMoveThreshold_; }

  /// Fills the fields from the asset's JSON (used by Instance).
  void Read(KQ::ConfigFields& fields);

 private:
  float doNotMoveThreshold_ = 3.0f;
};

}  // namespace Vorn
