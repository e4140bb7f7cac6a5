// Speed of the save store on a record shaped like the progress record: Save with and without the
// durable flush, Load, and the stored-value format alone.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <tuple>

#include "engine/prefs/preference_store.h"
#include "framework/crypto/encrypter.h"
#include "framework/save/json_save_data.h"

namespace {

class Progress : public KQ::JsonSaveData<Progress> {
 public:
  static constexpr std::string_view FullTypeName = "KQBench.Progress";
  static constexpr auto Fields() {
    return std::tuple{KQ::Field("stageNo", &Progress::stageNo),
                      KQ::Field("lastMasterStageNo", &Progress::lastMasterStageNo)};
  }
  int32_t stageNo = 37;
  int32_t lastMasterStageNo = 12;
};

// A preferences store in a fresh folder while alive; in memory when `onDisk` is false.
class Store {
 public:
  explicit Store(bool onDisk)
      : folder_(std::filesystem::temp_directory_path() / ("vorn-bench-save-" + std::to_string(getpid()))) {
    engine::PreferenceStore::Instance().Close();
    if (onDisk) engine::PreferenceStore::Instance().Open(folder_);
  }
  ~Store() {
    engine::PreferenceStore::Instance().Close();
    std::filesystem::remove_all(folder_);
  }

 private:
  std::filesystem::path folder_;
};

void BM_SaveFlushedToDisk(benchmark::State& state) {
  Store store(true);
  Progress record;
  for (auto _ : state) {
    ++record.stageNo;
    if (!record.Save()) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_SaveFlushedToDisk)->Unit(benchmark::kMicrosecond);

void BM_SaveWithoutFlush(benchmark::State& state) {
  Store store(false);  // an in-memory store: Save does all its work but the disk write
  Progress record;
  for (auto _ : state) {
    ++record.stageNo;
    if (!record.Save()) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_SaveWithoutFlush)->Unit(benchmark::kMicrosecond);

void BM_Load(benchmark::State& state) {
  Store store(true);
  Progress().Save();
  for (auto _ : state) benchmark::DoNotOptimize(Progress::Load());
}
BENCHMARK(BM_Load)->Unit(benchmark::kMicrosecond);

void BM_EncodeAndDecodeOnly(benchmark::State& state) {
  const std::string json = Progress().ToJson().dump();
  const std::string key = KQ::SaveDataCodec::KeyText("0123456789abcdefXYZ");
  for (auto _ : state) {
    const std::string stored = KQ::SaveDataCodec::Encode(json, key, KQ::Encrypter::GetIV(128));
    benchmark::DoNotOptimize(KQ::SaveDataCodec::Decode(stored, key));
  }
}
BENCHMARK(BM_EncodeAndDecodeOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
