// The holder of the stage master, made once from the "MasterDataManager" template.
#pragma once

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
  /// random entry of the whole master; null for an empty master.
  const StageMaster::Param* GetRandomNormalStage(int32_t exceptStageNo) const;

  /// Replaces the master (tests and tools).
  void SetStageMaster(StageMaster master) { stageMaster_ = std::move(master); }

 private:
  Vorn::StageMaster stageMaster_;
};

}  // namespace Vorn
