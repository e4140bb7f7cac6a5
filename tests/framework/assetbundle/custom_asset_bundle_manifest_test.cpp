// The bundle manifest: read from bytes written by hand and compressed by the gzip tool, our
// writer's content equal to them, round trips, lookups and walks, and damaged files refused.
#include "framework/assetbundle/custom_asset_bundle_manifest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/core/errors.h"
#include "engine/data/gzip.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::Bytes;
using engine::Hash128;
using KQ::AssetBundle::CustomAssetBundleManifest;

Hash128 H(const char* text) { return Hash128::Parse(text).Value(); }

// Taking ints lets callers mix hex literals, characters and plain zeros without a narrowing error;
// each value keeps only its low eight bits.
void Append(Bytes& b, std::initializer_list<int> bytes) {
  for (int v : bytes) b.push_back(static_cast<std::uint8_t>(v));
}
void AppendText(Bytes& b, const std::string& s) { b.insert(b.end(), s.begin(), s.end()); }

// Three bundles: "a" -> ["b", "c..."], "b" -> [], a 200-letter name (two-byte length) -> ["b"].
// Written field by field from the file format, by hand.
Bytes HandWrittenContent() {
  // The layout goes by column, not by bundle: the count, all names, all dependency counts, all
  // dependency indices, all hashes, all sizes, all flags. The damage test patches fixed offsets in
  // these bytes, so a field added or resized here moves them.
  Bytes b;
  Append(b, {0x03, 0x00, 0x00, 0x00});  // N = 3
  Append(b, {0x01, 'a'});
  Append(b, {0x01, 'b'});
  // Lengths are stored seven bits at a time, low group first, with the top bit meaning that
  // another byte follows: 0xC8 gives 72, and 0x01 adds 1 * 128, making 200.
  Append(b, {0xC8, 0x01});  // 200
  AppendText(b, std::string(200, 'c'));
  Append(b, {0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00});  // counts 2, 0, 1
  // Dependencies are zero-based positions in the name list, run together without separators; the
  // counts above tell where one bundle's run ends and the next begins.
  Append(b, {0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00});                          // a: b, c...
  Append(b, {0x01, 0x00, 0x00, 0x00});                                                  // c...: b
  Append(b, {0x20});
  AppendText(b, "0123456789abcdef0123456789abcdef");
  Append(b, {0x20});
  AppendText(b, "ffffffffffffffffffffffffffffffff");
  Append(b, {0x20});
  AppendText(b, "000000000000000000000000000000a1");
  Append(b, {0x2C, 0x01, 0, 0, 0, 0, 0, 0});                    // 300
  Append(b, {0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01});  // 0x0102030405060708
  Append(b, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});  // -1
  Append(b, {0x01, 0x00, 0x07});                                // true, false, any non-zero is true
  return b;
}

// The gzip command-line tool's stream of bytes, so no code of ours made it.
Bytes GzipTool(const Bytes& content) {
  testing_support::TempDir dir;
  const auto in = dir.path() / "content";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before gzip opens it.
  std::ofstream(in, std::ios::binary).write(reinterpret_cast<const char*>(content.data()), content.size());
  const std::string command = "gzip -n -c '" + in.string() + "'";
  FILE* pipe = popen(command.c_str(), "r");
  // An ASSERT macro returns without a value and so cannot be used in a function returning Bytes;
  // hence the separate early return below.
  EXPECT_NE(pipe, nullptr);
  Bytes out;
  if (!pipe) return out;
  std::uint8_t buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.insert(out.end(), buffer, buffer + n);
  // The exit status has to be checked as well, since a gzip that failed midway would still have
  // handed over some bytes.
  EXPECT_EQ(pclose(pipe), 0);
  return out;
}

Bytes Gzip(const Bytes& content) { return engine::GzipCompress(content).Value(); }

TEST(CustomAssetBundleManifestTest, ReadsTheHandWrittenFileAndWritesTheSameContent) {
  CustomAssetBundleManifest manifest;
  ASSERT_TRUE(manifest.Load(GzipTool(HandWrittenContent())));
  const std::string c(200, 'c');
  EXPECT_EQ(manifest.GetAllAssetBundles(), (std::vector<std::string>{"a", "b", c}));
  EXPECT_EQ(manifest.GetDirectDependencies("a"), (std::vector<std::string>{"b", c}));
  EXPECT_EQ(manifest.GetDirectDependencies(c), (std::vector<std::string>{"b"}));
  EXPECT_EQ(manifest.GetAssetBundleHash("a"), H("0123456789abcdef0123456789abcdef"));
  EXPECT_EQ(manifest.GetAssetBundleHash("b"), H("ffffffffffffffffffffffffffffffff"));
  EXPECT_EQ(manifest.GetAssetBundleFileSize("a"), 300);
  EXPECT_EQ(manifest.GetAssetBundleFileSize("b"), 0x0102030405060708);
  EXPECT_EQ(manifest.GetAssetBundleFileSize(c), -1);
  EXPECT_TRUE(manifest.GetAssetBundleByPlayformFlag("a"));
  EXPECT_FALSE(manifest.GetAssetBundleByPlayformFlag("b"));
  EXPECT_TRUE(manifest.GetAssetBundleByPlayformFlag(c));
  // This hash is not among the stored bytes. It is derived from the bundle name, wrapped in a
  // literal "_{" and "}_".
  EXPECT_EQ(manifest.GetAssetBundleFileNameHash("a"), Hash128::OfText("_{a}_"));
  EXPECT_EQ(manifest.GetAllDependencies("a"), (std::vector<std::string>{"b", c}));

  // Gzip streams of two compressors differ; their contents must not.
  CustomAssetBundleManifest written;
  // Dependencies may be named before they have entries of their own: "b" and the long name are
  // added only afterwards, and become indices when the content is written.
  written.Add("a", {"b", c}, H("0123456789abcdef0123456789abcdef"), 300, true);
  written.Add("b", {}, H("ffffffffffffffffffffffffffffffff"), 0x0102030405060708, false);
  written.Add(c, {"b"}, H("000000000000000000000000000000a1"), -1, true);
  Bytes expected = HandWrittenContent();
  // The last flag was 0x07 by hand, which loads as plain true, so this byte is the only one where
  // the two contents may differ.
  expected.back() = 0x01;  // our writer writes true as 1
  EXPECT_EQ(written.ToUncompressedBytes().Value(), expected);
  auto file = written.ToBytes().Value();
  EXPECT_EQ(engine::GzipDecompress(file, 1 << 20).Value(), expected);
}

TEST(CustomAssetBundleManifestTest, RoundTripsThroughAFileInOrderAndEmptyIsFourZeroBytes) {
  testing_support::TempDir dir;
  CustomAssetBundleManifest written;
  // The names are deliberately added out of alphabetical order, so the position-by-position
  // comparison below would notice a writer or reader that sorted them.
  written.Add("ui/title", {"shared"}, Hash128::OfText("t"), 1234, false);
  written.Add("shared", {}, Hash128::OfText("s"), 99, true);
  written.Add("stages/1", {"shared", "ui/title"}, Hash128::OfText("1"), 5, false);
  ASSERT_TRUE(written.Save(dir.path() / "CustomLinuxManifest"));
  std::ifstream in(dir.path() / "CustomLinuxManifest", std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  CustomAssetBundleManifest read(file);
  // This must stop the test on a mismatch, because the loop indexes both lists up to 3.
  ASSERT_EQ(read.InfoDic().size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const auto& [name, info] = read.InfoDic()[i];
    const auto& [wname, winfo] = written.InfoDic()[i];
    EXPECT_EQ(name, wname);
    EXPECT_EQ(info.Dependencies(), winfo.Dependencies());
    EXPECT_EQ(info.Hash(), winfo.Hash());
    EXPECT_EQ(info.FileSize(), winfo.FileSize());
    EXPECT_EQ(info.ByPlatform(), winfo.ByPlatform());
    // The file name hash is filled in on reading only: entries made by Add keep a zero hash, so
    // this field is not compared between the two manifests.
    EXPECT_EQ(info.FileNameHash(), CustomAssetBundleManifest::GetAssetBunldeFileNameHash(name));
    EXPECT_TRUE(winfo.FileNameHash().IsZero());
  }
  // Lookups lower-case the asked name.
  ASSERT_NE(read.GetInfo("Ui/Title"), nullptr);
  EXPECT_EQ(read.GetInfo("Ui/Title")->FileSize(), 1234);

  CustomAssetBundleManifest empty;
  // With no entries every later column is empty, which leaves just the four-byte count.
  EXPECT_EQ(empty.ToUncompressedBytes().Value(), (Bytes{0, 0, 0, 0}));
  CustomAssetBundleManifest readEmpty;
  ASSERT_TRUE(readEmpty.Load(GzipTool(Bytes{0, 0, 0, 0})));
  EXPECT_TRUE(readEmpty.InfoDic().empty());
}

TEST(CustomAssetBundleManifestTest, LookupsOfUnknownNamesGiveEmptyValues) {
  CustomAssetBundleManifest m;
  m.Add("a", {"ghost"}, Hash128::OfText("a"), 1, true);
  EXPECT_EQ(m.GetInfo("nope"), nullptr);
  EXPECT_TRUE(m.GetDirectDependencies("nope").empty());
  EXPECT_TRUE(m.GetAllDependencies("nope").empty());
  EXPECT_TRUE(m.GetAssetBundleHash("nope").IsZero());
  EXPECT_TRUE(m.GetAssetBundleFileNameHash("nope").IsZero());
  // A size of 0 or a false flag can also belong to a real entry, so only GetInfo, with its null
  // result, tells an unknown name apart.
  EXPECT_EQ(m.GetAssetBundleFileSize("nope"), 0);
  EXPECT_FALSE(m.GetAssetBundleByPlayformFlag("nope"));
  // A dependency without an entry of its own never appears in the walk.
  EXPECT_TRUE(m.GetAllDependencies("a").empty());
}

TEST(CustomAssetBundleManifestTest, AllDependenciesComeDeepestFirstAndCyclesEndWithOneErrorLine) {
  CustomAssetBundleManifest m;
  const Hash128 h = Hash128::OfText("x");
  m.Add("a", {"b", "c"}, h, 0, false);
  m.Add("b", {"d"}, h, 0, false);
  m.Add("c", {"d"}, h, 0, false);
  m.Add("d", {}, h, 0, false);
  m.Add("loop1", {"loop2"}, h, 0, false);
  m.Add("loop2", {"d", "loop1"}, h, 0, false);
  m.Add("self", {"self", "d"}, h, 0, false);
  // The walk goes down through "b" to "d" first, giving d, b; under "c" it meets "d" again and
  // skips it, then adds "c". The bundle asked about is not part of its own result.
  EXPECT_EQ(m.GetAllDependencies("a"), (std::vector<std::string>{"d", "b", "c"}));
  struct Case {
    const char* name;
    std::vector<std::string> expected;
  };
  // From "loop1" the walk enters "loop2", takes "d", then meets "loop1" still open: it logs one
  // error, drops that edge and finishes with "loop2". "self" meets itself at once and still goes
  // on to "d".
  for (const Case& c : {Case{"loop1", {"d", "loop2"}}, Case{"self", {"d"}}}) {
    // A fresh capture for each case keeps the first cycle's error out of the second count.
    testing_support::LogCapture log;
    EXPECT_EQ(m.GetAllDependencies(c.name), c.expected) << c.name;
    EXPECT_EQ(log.CountErrors(), 1) << c.name;
  }
}

TEST(CustomAssetBundleManifestTest, AddAndSaveRefuseWhatNoReaderCouldUse) {
  CustomAssetBundleManifest m;
  m.Add("a", {"missing"}, Hash128::OfText("a"), 0, false);
  // A name can be added only once, even with different data.
  EXPECT_THROW(m.Add("a", {}, Hash128(), 0, false), engine::ArgumentError);
  // Lookups lower-case the name they are given, so an entry stored with a capital could never be
  // found.
  EXPECT_THROW(m.Add("Upper", {}, Hash128(), 0, false), engine::ArgumentError);
  testing_support::TempDir dir;
  auto saved = m.Save(dir.path() / "m");
  ASSERT_FALSE(saved);
  // An unresolved dependency is accepted by Add but has no index to be written as, so Save fails,
  // names it and leaves no file.
  EXPECT_NE(saved.ErrorText().find("missing"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "m"));
}

TEST(CustomAssetBundleManifestTest, HashTextReadsInEitherCaseButOnlyAsThirtyTwoDigits) {
  auto withHash = [](const std::string& text) {
    // One bundle "a" with no dependencies, up to the hash's length byte. A single length byte is
    // enough because each text used here is shorter than 128.
    Bytes b{1, 0, 0, 0, 1, 'a', 0, 0, 0, 0, static_cast<std::uint8_t>(text.size())};
    AppendText(b, text);
    // Eight bytes of file size and one flag byte complete the entry, so the hash text is the only
    // thing that can make the load fail.
    Append(b, {0, 0, 0, 0, 0, 0, 0, 0, 0});
    return Gzip(b);
  };
  CustomAssetBundleManifest m;
  ASSERT_TRUE(m.Load(withHash("0123456789ABCDEF0123456789ABCDEF")));
  EXPECT_EQ(m.GetAssetBundleHash("a").ToString(), "0123456789abcdef0123456789abcdef");
  // In turn: 31 digits, 33 digits, 32 characters ending in a non-hex "g", and no text at all.
  for (const char* bad :
       {"0123456789abcdef0123456789abcde", "0123456789abcdef0123456789abcdef0", "0123456789abcdef0123456789abcdeg", ""})
    EXPECT_FALSE(m.Load(withHash(bad))) << bad;
}

// Each damaged form is a read error, and a failed read leaves nothing behind.
TEST(CustomAssetBundleManifestTest, DamagedFilesAreReadErrorsAndLeaveTheCatalogueEmpty) {
  const Bytes good = HandWrittenContent();
  struct Case {
    const char* what;
    Bytes file;
  };
  std::vector<Case> cases;
  // Each shortened content is wrapped in a valid gzip stream, so it is the content reader that
  // must notice the missing bytes, down to a lone missing final flag.
  for (std::size_t cut = 0; cut < good.size(); ++cut)
    cases.push_back({"cut short", Gzip(Bytes(good.begin(), good.begin() + static_cast<long>(cut)))});
  auto patched = [&](std::size_t at, std::initializer_list<int> bytes) {
    Bytes b = good;
    std::size_t i = at;
    for (int v : bytes) b[i++] = static_cast<std::uint8_t>(v);
    return Gzip(b);
  };
  cases.push_back({"negative count", patched(0, {0xFF, 0xFF, 0xFF, 0xFF})});
  cases.push_back({"huge count", patched(0, {0xFF, 0xFF, 0xFF, 0x7F})});
  // Offset of the first dependency count: 4 bytes of bundle count, 2 each for "a" and "b" with
  // their length bytes, and 2 + 200 for the long name, 210 in all. The three counts take 12 bytes,
  // so the indices start at 222.
  const std::size_t counts = 4 + 2 + 2 + 202;
  cases.push_back({"negative dependency count", patched(counts, {0xFF, 0xFF, 0xFF, 0xFF})});
  cases.push_back({"huge dependency count", patched(counts, {0xFF, 0xFF, 0xFF, 0x7F})});
  // With three names the valid indices are 0 to 2, so 3 is the first one past the end.
  cases.push_back({"index out of range", patched(counts + 12, {0x03, 0, 0, 0})});
  cases.push_back({"negative index", patched(counts + 12, {0xFF, 0xFF, 0xFF, 0xFF})});
  // Byte 7 is the letter of the second name, so "b" turns into another "a".
  cases.push_back({"duplicate name", patched(7, {'a'})});
  // Five bytes of seven bits already cover a 32-bit length; here the fifth still announces a
  // sixth.
  cases.push_back({"over-long length prefix", Gzip(Bytes{1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 'a'})});
  // This prefix is well formed and decodes to 2147483647, but only one byte of text follows.
  cases.push_back({"length beyond the data", Gzip(Bytes{1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x07, 'a'})});
  cases.push_back({"not gzip", good});
  cases.push_back({"empty", Bytes{}});
  // One byte over the limit, all zeros, so the compressed file is tiny and its size gives no hint
  // of the content's.
  Bytes bomb(CustomAssetBundleManifest::kMaxContentBytes + 1, 0);
  cases.push_back({"gzip bomb", engine::GzipCompress(bomb, {1}).Value()});
  for (const auto& c : cases) {
    CustomAssetBundleManifest m;
    // The entry is there to show that a failed Load also clears what the manifest held before,
    // whereas a failed LoadFromGZip below keeps it.
    m.Add("kept", {}, Hash128::OfText("k"), 0, false);
    EXPECT_FALSE(m.Load(c.file)) << c.what;
    EXPECT_TRUE(m.InfoDic().empty()) << c.what;
    EXPECT_EQ(m.GetInfo("kept"), nullptr) << c.what;
    // Adding to an existing catalogue is all or nothing too.
    CustomAssetBundleManifest added;
    added.Add("kept", {}, Hash128::OfText("k"), 0, false);
    EXPECT_FALSE(added.LoadFromGZip(c.file)) << c.what;
    EXPECT_EQ(added.InfoDic().size(), 1u) << c.what;
  }
}

// Random damage to the content and to the stream itself, read under the sanitizers: any
// outcome but a crash, a hang or a huge allocation will do.
TEST(CustomAssetBundleManifestTest, MutatedFilesNeverCrash) {
  const Bytes good = HandWrittenContent();
  const Bytes goodFile = Gzip(good);
  // The fixed seed makes every run damage the same bytes, so a failing round can be repeated.
  std::mt19937 random(20270102);
  int loaded = 0;
  for (int round = 0; round < 3000; ++round) {
    // Even rounds damage the content and compress it afterwards, so the gzip checksum matches and
    // the damage reaches the content reader; odd rounds damage the compressed stream itself.
    const bool stream = round % 2 == 1;
    Bytes b = stream ? goodFile : good;
    const int flips = 1 + static_cast<int>(random() % 4);
    for (int f = 0; f < flips; ++f) b[random() % b.size()] = static_cast<std::uint8_t>(random());
    if (random() % 8 == 0) b.resize(random() % b.size());
    CustomAssetBundleManifest m;
    if (m.Load(stream ? b : Gzip(b))) {
      ++loaded;
      // A changed index can still be in range yet form a cycle, so the walk must also come to an
      // end on whatever loads.
      for (auto& [name, info] : m.InfoDic()) (void)m.GetAllDependencies(name);
    }
  }
  // Most single-byte changes inside the strings or numbers still read.
  EXPECT_GT(loaded, 0);
}

}  // namespace
