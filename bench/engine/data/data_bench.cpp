// Throughput of the data helpers over one 10 MB input (MB/s in the bytes_per_second column).
// VORN_DATA_BENCH_INPUT=<file> also writes that input to the file, so the gzip and openssl
// command-line tools can be timed on the same bytes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/data/gzip.h"
#include "engine/data/hash128.h"
#include "engine/data/hmac.h"

namespace {

constexpr std::size_t kInputSize = 10 * 1000 * 1000;

// Words from a small vocabulary with numbers mixed in, chosen by a fixed LCG: compresses about
// as well as the JSON and text the game sends (roughly 3:1), unlike zeros or noise.
const engine::Bytes& Input() {
  static const engine::Bytes input = [] {
    static const char* kWords[] = {"rope",   "pin",  "stage",  "\"goal\":", "{\"id\":", "true,", "false}", "score",
                                   "player", "tear", "length", "[0.5,",     "1.25]",    "\n",    "name",   "value"};
    engine::Bytes b;
    b.reserve(kInputSize + 16);
    std::uint32_t x = 12345;
    while (b.size() < kInputSize) {
      x = x * 1664525u + 1013904223u;
      const std::string word = (x >> 28) < 12 ? kWords[(x >> 20) % 16] : std::to_string(x >> 22);
      b.insert(b.end(), word.begin(), word.end());
      b.push_back(' ');
    }
    b.resize(kInputSize);
    if (const char* path = std::getenv("VORN_DATA_BENCH_INPUT"))
      std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
    return b;
  }();
  return input;
}

void BM_GzipCompress(benchmark::State& state) {
  const engine::Bytes& input = Input();
  std::size_t packedSize = 0;
  for (auto _ : state) {
    auto packed = engine::GzipCompress(input, {.level = static_cast<int>(state.range(0))});
    if (!packed) state.SkipWithError(packed.ErrorText().c_str());
    packedSize = packed ? packed->size() : 0;
    benchmark::DoNotOptimize(packedSize);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
  state.counters["ratio"] = packedSize ? static_cast<double>(input.size()) / packedSize : 0;
}
BENCHMARK(BM_GzipCompress)->Arg(1)->Arg(6)->Arg(9)->Unit(benchmark::kMillisecond);

void BM_GzipDecompress(benchmark::State& state) {
  const engine::Bytes& input = Input();
  const engine::Bytes packed = *engine::GzipCompress(input);
  for (auto _ : state) {
    auto plain = engine::GzipDecompress(packed, input.size());
    if (!plain || plain->size() != input.size()) state.SkipWithError("round trip failed");
    benchmark::DoNotOptimize(plain);
  }
  // Counted in output bytes, as the input size everywhere else.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}
BENCHMARK(BM_GzipDecompress)->Unit(benchmark::kMillisecond);

void BM_HmacSha256(benchmark::State& state) {
  const engine::Bytes& input = Input();
  for (auto _ : state) benchmark::DoNotOptimize(engine::HmacSha256(engine::AsBytes("k"), input));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}
BENCHMARK(BM_HmacSha256)->Unit(benchmark::kMillisecond);

void BM_Hash128(benchmark::State& state) {
  const engine::Bytes& input = Input();
  for (auto _ : state) benchmark::DoNotOptimize(engine::Hash128::OfBytes(input));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}
BENCHMARK(BM_Hash128)->Unit(benchmark::kMillisecond);

}  // namespace
