// The player's progress record, kept on the device through the save store.
#pragma once

#include <cstdint>
#include <string_view>
#include <tuple>

#include "framework/save/json_save_data.h"

namespace Vorn {

/// Stored as {"stageNo":…,"lastMasterStageNo":…}. The game manager owns the one live record; the
/// changes below are on disk only after Save(). Main thread only.
class UserSaveData : public KQ::JsonSaveData<UserSaveData> {
 public:
  /// Names the store slot; other clients of the format use the same name.
  static constexpr std::string_view FullTypeName = "Vorn.UserSaveData";
  /// The stored fields, in stored order.
  static constexpr auto Fields() {
    return std::tuple{KQ::Field("stageNo", &UserSaveData::stageNo_),
                      KQ::Field("lastMasterStageNo", &UserSaveData::lastMasterStageNo_)};
  }

  /// A fresh record: stage 1, no master stage to avoid, not a first play.
  UserSaveData() = default;

  /// The stage loaded next; starts at 1 and only grows in play (may pass the last master stage).
  int32_t StageNo() const { return stageNo_; }
  /// The master stage a random stage pick must avoid.
  int32_t LastMasterStageNo() const { return lastMasterStageNo_; }
  /// True only on the record SetDefault() ran on (never stored).
  bool IsFirstPlay() const { return isFirstPlay_; }
  /// Stages after the first offer interstitials.
  bool IsAdStage() const { return stageNo_ > 1; }
  bool IsTutorialStage() const { return stageNo_ == 1; }

  /// Stage 1 and first play; lastMasterStageNo stays. Does not save.
  void SetDefault();
  /// Next stage; stays at the largest stage number instead of overflowing. Does not save.
  void IncrementStageNo();
  /// Does not save.
  void SetStageNo(int32_t stageNo) { stageNo_ = stageNo; }
  /// Sets lastMasterStageNo. Does not save.
  void SetLastStageNo(int32_t stageNo) { lastMasterStageNo_ = stageNo; }

 private:
  int32_t stageNo_ = 1;
  int32_t lastMasterStageNo_ = 0;
  bool isFirstPlay_ = false;
};

}  // namespace Vorn
