// The holder of the stage master, made once from the "MasterDataManager" template.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/stage/stage_master.h"

namespace Vorn {

/// Component on the "MasterDataManager" template of the built-in resource folder. Field:
/// stageMaster ({"param": [...]}, see StageMaster::Read). Main thread only.
class MasterDataManager final : public engine::Component {
 public:
  std::string TypeName() const override { return "Vorn.MasterDataManager"; }
  void ReadFields(engine::FieldReader& reader) override;

  /// The live holder; when there is none, instantiates the template "MasterDataManager" (kept
  /// across scene loads). Null, with an error line, when the template is missing or broken.
  static MasterDataManager* Instance();

  /// The entries in authored order (Get- prefix: the bare name is the master's type).
  const std::vector<StageMaster::Param>& GetStageMaster() const { return stageMaster_.param(); }
  /// The first entry whose stage number equals stageNo; null when none.
  const StageMaster::Param* GetStageMasterByStageNo(int32_t stageNo) const;
  /// A random entry marked random whose number is not exceptStageNo; when none qualifies, a
  /// random entry of the whole master; null for an empty master. Drawn from the random-stage
  /// generator (RandomStageSeed).
  const StageMaster::Param* GetRandomNormalStage(int32_t exceptStageNo) const;

  /// Seeds the random-stage generator, so the stages drawn past the last one repeat from run to
  /// run (`vorn --seed N`, tests). Logs the seed. Lasts until the next engine reset.
  static void SetRandomStageSeed(uint64_t seed);
  /// The seed of the random-stage generator. After every engine reset the first draw (or this
  /// call) seeds it afresh from the device and logs "MasterDataManager: random stage seed N",
  /// unless SetRandomStageSeed came first.
  static uint64_t RandomStageSeed();

  /// Replaces the master (tests and tools).
  void SetStageMaster(StageMaster master) { stageMaster_ = std::move(master); }

 private:
  Vorn::StageMaster stageMaster_;
};

}  // namespace Vorn
