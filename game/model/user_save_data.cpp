// UserSaveData: the changes that are more than one assignment.
#include "game/model/user_save_data.h"

#include <limits>

namespace Vorn {

void UserSaveData::SetDefault() {
  stageNo_ = 1;
  isFirstPlay_ = true;
}

void UserSaveData::IncrementStageNo() {
  // A stored (possibly hostile) stage number at the top of the range must not overflow.
  if (stageNo_ < std::numeric_limits<int32_t>::max()) ++stageNo_;
}

}  // namespace Vorn
