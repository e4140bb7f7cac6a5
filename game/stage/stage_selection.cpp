// ChooseStage: the saved number, sanitised, against the master.
#include "game/stage/stage_selection.h"

#include <string>

#include "engine/core/log.h"

namespace Vorn {

StageChoice ChooseStage(const MasterDataManager& master, int32_t savedStageNo, int32_t lastMasterStageNo) {
  if (master.GetStageMaster().empty()) {
    engine::Log::Error("ChooseStage: the stage master has no entries");
    return {};
  }
  int32_t n = savedStageNo;
  if (n < 1) {
    // A corrupt or hostile record must still give a playable stage.
    engine::Log::Warning("ChooseStage: saved stage number " + std::to_string(n) + " is below 1; playing stage 1");
    n = 1;
  }
  const auto count = static_cast<int64_t>(master.GetStageMaster().size());
  if (n <= count) {
    if (const auto* p = master.GetStageMasterByStageNo(n)) return {p, false};
    engine::Log::Warning("ChooseStage: the stage master has no entry for stage " + std::to_string(n) +
                         "; drawing a random stage");
  }
  return {master.GetRandomNormalStage(lastMasterStageNo), true};
}

}  // namespace Vorn
