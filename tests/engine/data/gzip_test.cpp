// gzip: round trips, reproducible output, streams from the gzip tool, members, and bad input.
#include "engine/data/gzip.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>

#include "tests/support/temp_dir.h"

namespace engine {
namespace {

// Compresses data and unpacks it again, then feeds the decompressor streams from the gzip tool,
// joined members and damaged input. Most tests build their input with Text or Noise and pack it
// with MustCompress. Decompression takes an output limit; this 16 MiB one is far above what the
// tests unpack, so it stays out of the way except where the limit itself is tested.
constexpr std::size_t kCap = 1 << 24;

Bytes Text(std::string_view s) { return Bytes(s.begin(), s.end()); }

Bytes Noise(std::size_t n) {
  // A fixed seed gives the same bytes on each run, and random bytes hardly compress, so the packed
  // stream is long as well.
  std::mt19937 rng(7);
  Bytes b(n);
  for (auto& x : b) x = static_cast<std::uint8_t>(rng());
  return b;
}

Bytes MustCompress(const Bytes& data, const GzipOptions& options = {}) {
  auto r = GzipCompress(data, options);
  // ASSERT_TRUE returns without a value and so cannot be used in a function that returns Bytes. A
  // failure is recorded here and an empty result handed back.
  EXPECT_TRUE(r) << r.ErrorText();
  return r ? *r : Bytes{};
}

TEST(Gzip, RoundTripsAtEveryLevel) {
  std::string words;
  // Twenty thousand words of seven or eight characters make about 158,000 bytes of highly
  // repetitive text.
  for (int i = 0; i < 20000; ++i) words += "rope " + std::to_string(i % 97) + " ";
  const std::vector<Bytes> inputs = {{}, Text("a"), Text(words), Noise(200 * 1024)};  // last two pass a 64 KiB chunk
  for (int level : {0, 1, 6, 9}) {
    for (const Bytes& input : inputs) {
      SCOPED_TRACE("level " + std::to_string(level) + ", " + std::to_string(input.size()) + " bytes");
      const Bytes packed = MustCompress(input, {.level = level});
      auto back = GzipDecompress(packed, kCap);
      ASSERT_TRUE(back) << back.ErrorText();
      EXPECT_EQ(*back, input);
    }
  }
}

TEST(Gzip, SameInputGivesSameBytesAndTheHeaderAsked) {
  const Bytes input = Text("the same input, twice");
  const GzipOptions options{.level = 9, .mtime = 0x01020304, .os = 3};
  const Bytes a = MustCompress(input, options);
  EXPECT_EQ(a, MustCompress(input, options));
  // The smallest frame is a 10-byte header and an 8-byte trailer; the check also guards the
  // indexing below.
  ASSERT_GE(a.size(), 18u);
  EXPECT_EQ(a[0], 0x1f);
  EXPECT_EQ(a[1], 0x8b);
  EXPECT_EQ(a[3], 0) << "no flags: no file name, comment or extra field";
  EXPECT_EQ((Bytes{a[4], a[5], a[6], a[7]}), (Bytes{4, 3, 2, 1})) << "mtime, little-endian";
  EXPECT_EQ(a[9], 3);
  EXPECT_EQ(MustCompress(input)[9], 255) << "unknown OS by default";
}

TEST(Gzip, RefusesALevelZlibDoesNotKnow) {
  EXPECT_FALSE(GzipCompress(Text("x"), {.level = 10}));
  EXPECT_FALSE(GzipCompress(Text("x"), {.level = -2}));
}

TEST(Gzip, ReadsWhatTheGzipToolWrites) {
  testing_support::TempDir dir;
  const auto path = dir.path() / "plain.txt";
  std::string text;
  for (int i = 0; i < 5000; ++i) text += "line " + std::to_string(i) + "\n";
  std::ofstream(path, std::ios::binary) << text;
  // -n leaves the file name and time out of the header, and -c writes to standard output, which
  // the pipe reads.
  FILE* pipe = popen(("gzip -n -c '" + path.string() + "'").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  Bytes packed;
  // c is an int so that the byte 0xff stays distinct from EOF.
  for (int c; (c = std::fgetc(pipe)) != EOF;) packed.push_back(static_cast<std::uint8_t>(c));
  ASSERT_EQ(pclose(pipe), 0) << "gzip must be installed";
  auto back = GzipDecompress(packed, kCap);
  ASSERT_TRUE(back) << back.ErrorText();
  EXPECT_EQ(*back, Text(text));
}

TEST(Gzip, ConcatenatedMembersDecompressToTheirConcatenation) {
  Bytes stream = MustCompress(Text("hello, "));
  const Bytes second = MustCompress(Text("world"));
  stream.insert(stream.end(), second.begin(), second.end());
  // An empty member adds no output but is still a whole member, so the stream must be accepted.
  const Bytes empty = MustCompress({});
  stream.insert(stream.end(), empty.begin(), empty.end());
  auto back = GzipDecompress(stream, kCap);
  ASSERT_TRUE(back) << back.ErrorText();
  EXPECT_EQ(*back, Text("hello, world"));
}

TEST(Gzip, BadStreamsAreErrors) {
  const Bytes good = MustCompress(Text("a sentence long enough to have a body worth cutting"));
  auto with = [&](auto change) {
    Bytes b = good;
    change(b);
    return b;
  };
  // The last eight bytes are the CRC and then the length, four bytes each, so flipping a bit at
  // size - 8 breaks the first and at size - 4 the second. Cutting at 10 leaves just the header,
  // and the short second member has its header plus two bytes.
  const struct {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"empty", {}},
      {"not gzip", Text("plain text, not gzip at all")},
      {"zlib wrapper, not gzip", {0x78, 0x9c, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01}},
      {"header only", Bytes(good.begin(), good.begin() + 10)},
      {"cut in the body", Bytes(good.begin(), good.begin() + good.size() / 2)},
      {"last byte missing", Bytes(good.begin(), good.end() - 1)},
      {"bad CRC", with([](Bytes& b) { b[b.size() - 8] ^= 0x01; })},
      {"bad length", with([](Bytes& b) { b[b.size() - 4] ^= 0x01; })},
      {"trailing garbage", with([](Bytes& b) {
         b.push_back('x');
         b.push_back('y');
       })},
      {"a second member cut short", with([&](Bytes& b) { b.insert(b.end(), good.begin(), good.begin() + 12); })},
  };
  for (const auto& c : cases) {
    auto r = GzipDecompress(c.bytes, kCap);
    EXPECT_FALSE(r) << c.what;
  }
}

TEST(Gzip, OutputOverTheCapIsAnError) {
  const Bytes zeros(1 << 20, 0);
  const Bytes bomb = MustCompress(zeros, {.level = 9});
  // A mebibyte of zeros packs into under 2000 bytes, so the size of the input says little about
  // the output and the limit must apply while unpacking.
  ASSERT_LT(bomb.size(), 2000u);
  auto r = GzipDecompress(bomb, 1000);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.ErrorText(), "output larger than 1000 bytes");
  auto exact = GzipDecompress(bomb, zeros.size());
  ASSERT_TRUE(exact) << "a cap equal to the size is enough: " << exact.ErrorText();
  EXPECT_EQ(exact->size(), zeros.size());
  // One byte less than the real size is refused, which fixes the limit as inclusive.
  EXPECT_FALSE(GzipDecompress(bomb, zeros.size() - 1));
}

}  // namespace
}  // namespace engine
