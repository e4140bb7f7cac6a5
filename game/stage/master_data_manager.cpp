// MasterDataManager: lookup and the random pick past the last stage.
#include "game/stage/master_data_manager.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>

#include "engine/core/field_reader.h"
#include "engine/core/log.h"
#include "game/stage/served_stages.h"
#include "engine/core/ref.h"
#include "engine/core/resources.h"
#include "engine/core/template.h"

namespace Vorn {

namespace {

engine::Ref<MasterDataManager>& Live() {
  static engine::Ref<MasterDataManager> live;
  return live;
}

/// A fresh random 128-bit sort key per entry, as a shuffle by new identifiers does it.
const StageMaster::Param* PickShuffled(const std::vector<const StageMaster::Param*>& from) {
  if (from.empty()) return nullptr;
  static std::mt19937_64 rng{std::random_device{}()};
  using Key = std::array<uint64_t, 2>;
  std::vector<std::pair<Key, const StageMaster::Param*>> keyed;
  keyed.reserve(from.size());
  for (const auto* p : from) keyed.push_back({Key{rng(), rng()}, p});
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return keyed.front().second;
}

}  // namespace

void MasterDataManager::ReadFields(engine::FieldReader& reader) {
  stageMaster_ = StageMaster::Read(reader, "stageMaster");
}

MasterDataManager* MasterDataManager::Instance() {
  if (MasterDataManager* live = Live().Get(); live && !live->IsDestroying()) return live;
  // A master served with the stages wins over the built-in one, so new stages are listed.
  std::shared_ptr<const engine::Template> t = ServedStages::MasterTemplate();
  if (!t) t = engine::Resources::LoadTemplate("MasterDataManager");
  if (!t) {
    engine::Log::Error("MasterDataManager: the template 'MasterDataManager' is missing");
    return nullptr;
  }
  engine::GameObject* go = engine::Instantiate(*t);
  MasterDataManager* m = go ? go->GetComponent<MasterDataManager>() : nullptr;
  if (!m) {
    engine::Log::Error("MasterDataManager: the template 'MasterDataManager' has no Vorn.MasterDataManager");
    if (go) engine::Destroy(go);
    return nullptr;
  }
  engine::DontDestroyOnLoad(go);
  Live() = m->ref<MasterDataManager>();
  return m;
}

const StageMaster::Param* MasterDataManager::GetStageMasterByStageNo(int32_t stageNo) const {
  for (const auto& p : stageMaster_.param())
    if (p.StageNo() == stageNo) return &p;
  return nullptr;
}

const StageMaster::Param* MasterDataManager::GetRandomNormalStage(int32_t exceptStageNo) const {
  std::vector<const StageMaster::Param*> normal, all;
  for (const auto& p : stageMaster_.param()) {
    all.push_back(&p);
    if (p.IsRandom() && p.StageNo() != exceptStageNo) normal.push_back(&p);
  }
  if (!normal.empty()) return PickShuffled(normal);
  return PickShuffled(all);
}

}  // namespace Vorn
