// The download cache: what it stores and refuses, its file names, the size bound and LRU order,
// symlinks, damaged files, and a writer killed at any moment never leaving a loadable partial file.
#include "engine/bundle/download_cache.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>

#include "engine/bundle/bundle_writer.h"
#include "tests/support/engine_harness.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::Bytes;
using engine::DownloadCache;
using engine::Hash128;

// A bundle of about `size` bytes that does not compress, so writing it takes real time.
Bytes RandomBundle(const std::string& name, std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  Bytes data(size);
  for (auto& b : data) b = static_cast<std::uint8_t>(random());
  engine::BundleWriter w(name);
  w.AddAsset("data.bin", std::move(data));
  return w.Finish().Value();
}

class DownloadCacheTest : public ::testing::Test {
 protected:
  std::filesystem::path Folder() const { return dir.path() / "cache"; }
  testing_support::EngineHarness h;
  testing_support::TempDir dir;
  const Hash128 hash = Hash128::OfText("v1");
};

TEST_F(DownloadCacheTest, StoresOnlyA2xxBodyThatOpensAsABundle) {
  DownloadCache cache(Folder());
  const Bytes bundle = RandomBundle("b", 100, 1);
  const std::string url = "http://127.0.0.1:1/AssetBundles/1.0/Linux/b.bundle";
  struct Case {
    const char* what;
    int status;
    Hash128 hash;
    Bytes body;
  };
  for (const Case& c : {Case{"not found", 404, hash, bundle}, Case{"redirect", 301, hash, bundle},
                        Case{"informational", 199, hash, bundle}, Case{"zero hash", 200, Hash128(), bundle},
                        Case{"not a bundle", 200, hash, Bytes{'<', 'h', 't', 'm', 'l', '>'}},
                        Case{"cut short", 200, hash, Bytes(bundle.begin(), bundle.end() - 10)}}) {
    EXPECT_FALSE(cache.Store(url, c.hash, c.status, c.body)) << c.what;
    EXPECT_FALSE(cache.IsCached(url, c.hash)) << c.what;
  }
  EXPECT_TRUE(cache.Files().empty());
  ASSERT_TRUE(cache.Store(url, hash, 200, bundle));
  EXPECT_TRUE(cache.IsCached(url, hash));
  EXPECT_FALSE(cache.IsCached(url, Hash128::OfText("v2")));
  EXPECT_FALSE(cache.IsCached(url + "x", hash));
  EXPECT_FALSE(cache.IsCached(url, Hash128()));
  EXPECT_EQ(cache.Read(url, hash).Value(), bundle);
  // The file is named by a digest of the key, never by the URL's text.
  ASSERT_EQ(cache.Files().size(), 1u);
  const std::string file = cache.Files()[0].filename().string();
  EXPECT_EQ(file.size(), 32u + 7u);
  EXPECT_EQ(file.find("bundle"), 33u);
  auto opened = cache.Open(url, hash);
  ASSERT_TRUE(opened) << opened.ErrorText();
  EXPECT_EQ(opened->Get()->Name(), "b");
  // Opening it twice fails on the name, and the sound file stays.
  EXPECT_FALSE(cache.Open(url, hash));
  EXPECT_TRUE(cache.IsCached(url, hash));
  // Another cache over the same folder (a later run) finds it.
  EXPECT_TRUE(DownloadCache(Folder()).IsCached(url, hash));
  EXPECT_TRUE(cache.Remove(url, hash));
  EXPECT_FALSE(cache.IsCached(url, hash));
}

TEST_F(DownloadCacheTest, TheBoundDropsTheLeastRecentlyUsed) {
  const Bytes a = RandomBundle("a", 1000, 1), b = RandomBundle("b", 1000, 2), c = RandomBundle("c", 1000, 3);
  DownloadCache cache(Folder(), a.size() * 2 + a.size() / 2);
  ASSERT_TRUE(cache.Store("u/a", hash, 200, a));
  ASSERT_TRUE(cache.Store("u/b", hash, 200, b));
  ASSERT_TRUE(cache.Read("u/a", hash));  // a is now newer than b
  ASSERT_TRUE(cache.Store("u/c", hash, 200, c));
  EXPECT_TRUE(cache.IsCached("u/a", hash));
  EXPECT_FALSE(cache.IsCached("u/b", hash));
  EXPECT_TRUE(cache.IsCached("u/c", hash));
  EXPECT_LE(cache.TotalBytes(), cache.MaxBytes());
  cache.SetMaxBytes(c.size());
  EXPECT_FALSE(cache.IsCached("u/a", hash));
  EXPECT_TRUE(cache.IsCached("u/c", hash));
  // A body larger than the whole cache is refused and evicts nothing.
  EXPECT_FALSE(cache.Store("u/big", hash, 200, RandomBundle("big", 3000, 4)));
  EXPECT_TRUE(cache.IsCached("u/c", hash));
  EXPECT_EQ(DownloadCache::kDefaultMaxBytes, 512ull << 20);
}

TEST_F(DownloadCacheTest, SymlinksAreNeverFollowedAndDamagedFilesAreDropped) {
  const Bytes bundle = RandomBundle("b", 100, 1);
  std::filesystem::create_directories(dir.path() / "elsewhere");
  std::filesystem::create_symlink(dir.path() / "elsewhere", dir.path() / "linked");
  DownloadCache linked(dir.path() / "linked");
  EXPECT_FALSE(linked.Store("u", hash, 200, bundle));
  EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "elsewhere"));

  DownloadCache cache(Folder());
  const auto target = dir.path() / "victim";
  std::ofstream(target) << "keep";
  std::filesystem::create_symlink(target, cache.PathFor("u", hash));
  EXPECT_FALSE(cache.IsCached("u", hash));
  EXPECT_FALSE(cache.Read("u", hash));
  // Storing replaces the link itself; what it pointed at is never written.
  ASSERT_TRUE(cache.Store("u", hash, 200, bundle));
  EXPECT_FALSE(std::filesystem::is_symlink(cache.PathFor("u", hash)));
  std::ifstream in(target);
  std::string kept;
  in >> kept;
  EXPECT_EQ(kept, "keep");

  std::filesystem::resize_file(cache.PathFor("u", hash), bundle.size() / 2);
  EXPECT_FALSE(cache.Open("u", hash));
  EXPECT_FALSE(cache.IsCached("u", hash));
}

// A writer killed at random moments, again and again: every file a later run sees as cached is
// a whole bundle, byte for byte one of those written.
TEST_F(DownloadCacheTest, AWriterKilledMidWriteNeverLeavesAPartialFileBehind) {
  std::vector<Bytes> bodies;
  for (unsigned i = 0; i < 3; ++i) bodies.push_back(RandomBundle("b" + std::to_string(i), 2u << 20, i));
  std::mt19937 random(42);
  int killedWhileWriting = 0;
  for (int round = 0; round < 12; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      DownloadCache cache(Folder());
      for (int i = 0; i < 400; ++i) (void)cache.Store("u/" + std::to_string(i % 3), hash, 200, bodies[i % 3]);
      _exit(0);
    }
    usleep(static_cast<useconds_t>(random() % 40000));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    killedWhileWriting += WIFSIGNALED(status);
    DownloadCache later(Folder());
    for (int k = 0; k < 3; ++k) {
      const std::string url = "u/" + std::to_string(k);
      if (!later.IsCached(url, hash)) continue;
      auto read = later.Read(url, hash);
      ASSERT_TRUE(read) << read.ErrorText();
      EXPECT_EQ(*read, bodies[static_cast<std::size_t>(k)]) << "round " << round;
    }
    for (const auto& f : later.Files()) EXPECT_EQ(f.extension(), ".bundle");
  }
  EXPECT_GT(killedWhileWriting, 0);
}

}  // namespace
