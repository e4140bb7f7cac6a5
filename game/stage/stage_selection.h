// Which master entry a saved stage number plays.
#pragma once

#include <cstdint>

#include "game/stage/master_data_manager.h"

namespace Vorn {

/// The entry to play and whether it was drawn at random.
struct StageChoice {
  const StageMaster::Param* param = nullptr;  ///< null only for an empty master
  bool isRandom = false;                      ///< past the last stage (or a number without an entry)
};

/// A saved number below 1 plays stage 1; a number past the master's length, or one without an
/// entry, draws a random normal stage other than lastMasterStageNo. Each unusual case writes one
/// log line; an empty master is an error. Main thread only.
StageChoice ChooseStage(const MasterDataManager& master, int32_t savedStageNo, int32_t lastMasterStageNo);

}  // namespace Vorn
