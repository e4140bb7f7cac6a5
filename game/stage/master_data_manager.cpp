// MasterDataManager: lookup and the random pick past the last stage.
#include "game/stage/master_data_manager.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>

#include "engine/core/template_singleton.h"
#include "engine/core/engine_reset.h"
#include "engine/core/field_reader.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/resources.h"
#include "engine/core/template.h"
#include "game/stage/served_stages.h"

namespace Vorn {

namespace {

engine::Ref<MasterDataManager>& Live() {
  static engine::Ref<MasterDataManager> live;
  return live;
}

// The random-stage generator: seeded once per engine reset, from the device unless a run set it.
struct RandomStages {
  std::mt19937_64 rng;
  std::optional<uint64_t> seed;
};

RandomStages& Random() {
  static RandomStages r;
  static const bool registered =
      (engine::EngineReset::Register("game.stage.random_stages", [] { Random() = RandomStages{}; }), true);
  (void)registered;
  return r;
}

void Seed(uint64_t seed) {
  Random().seed = seed;
  Random().rng.seed(seed);
  engine::Log::Info("MasterDataManager: random stage seed " + std::to_string(seed));
}

std::mt19937_64& Rng() {
  if (!Random().seed) {
    std::random_device device;
    Seed((static_cast<uint64_t>(device()) << 32) ^ device());
  }
  return Random().rng;
}

/// A fresh random 128-bit sort key per entry, as a shuffle by new identifiers does it.
const StageMaster::Param* PickShuffled(const std::vector<const StageMaster::Param*>& from) {
  if (from.empty()) return nullptr;
  std::mt19937_64& rng = Rng();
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
  if (auto served = ServedStages::MasterTemplate()) {
    engine::GameObject* go = engine::Instantiate(*served);
    if (MasterDataManager* m = go ? go->GetComponent<MasterDataManager>() : nullptr) {
      engine::DontDestroyOnLoad(go);
      Live() = m->GetRef<MasterDataManager>();
      return m;
    }
    if (go) engine::DestroyImmediate(go);
    engine::Log::Error("MasterDataManager: the served master has no Vorn.MasterDataManager; using the built-in one");
  }
  return engine::TemplateSingleton(Live(), "MasterDataManager", "Vorn.MasterDataManager");
}

void MasterDataManager::SetRandomStageSeed(uint64_t seed) { Seed(seed); }

uint64_t MasterDataManager::RandomStageSeed() {
  Rng();
  return *Random().seed;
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
