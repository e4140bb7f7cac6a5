// GameConfig: reading the asset.
#include "game/model/game_config.h"

namespace Vorn {

void GameConfig::Read(KQ::ConfigFields& fields) {
  doNotMoveThreshold_ = fields.Float("doNotMoveThreshold", doNotMoveThreshold_);
}

}  // namespace Vorn
