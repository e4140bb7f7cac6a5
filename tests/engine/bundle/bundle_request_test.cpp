// Fetching bundles by URL and hash from nginx: downloaded once and then served from the cache,
// HTTP and network failures told apart, a zero hash never cached, an answer that is no bundle.
#include "engine/bundle/bundle_request.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/bundle/bundle_writer.h"
#include "engine/bundle/download_cache.h"
#include "tests/support/engine_harness.h"
#include "tests/support/nginx_server.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::BundleRequest;
using engine::Hash128;

// Requests go through the engine to a local nginx, and each test compares what the request reports
// with what the cache holds or what the server logged. The constructor writes a real bundle and an
// HTML page into the folder nginx serves, and keeps the bundle's bytes so that tests can hash them
// or plant them in the cache. A request from Get makes no progress by itself: the harness has to
// step frames until IsDone. An open bundle also holds its name, so tests unload it before opening
// the same one again.
class BundleRequestTest : public ::testing::Test {
 protected:
  BundleRequestTest() {
    engine::BundleWriter w("served");
    w.AddAsset("a.txt", engine::Bytes{'a'});
    bytes = w.Finish().Value();
    std::ofstream(tree.path() / "served.bundle", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::ofstream(tree.path() / "page.html") << "<html></html>";
  }
  // Polls once a frame, as a loader does; false when it did not finish in time.
  bool Finish(BundleRequest& r) {
    return h.StepUntil([&] { return r.IsDone(); }, 600);
  }
  int Gets(const std::string& path) {
    int n = 0;
    // The log line must start with the whole path and a space, so "GET /served.bundle HTTP/1.1"
    // counts while a longer path such as "/served.bundle.old" does not.
    for (auto& line : nginx.AccessLog()) n += line.rfind("GET " + path + " ", 0) == 0;
    return n;
  }
  testing_support::EngineHarness h;
  // Declared before nginx and cache, which take their paths from these folders; destruction runs
  // in reverse, so both are gone before the folders are.
  testing_support::TempDir tree, cacheDir;
  engine::Bytes bytes;
  testing_support::NginxServer nginx{tree.path()};
  engine::DownloadCache cache{cacheDir.path() / "cache"};
};

TEST_F(BundleRequestTest, DownloadsOnceThenOpensFromTheCache) {
  const Hash128 hash = Hash128::OfBytes(bytes);
  auto first = BundleRequest::Get(nginx.Url("/served.bundle"), hash, &cache);
  EXPECT_FALSE(first->IsDone());
  ASSERT_TRUE(Finish(*first));
  ASSERT_TRUE(first->Bundle()) << first->Error();
  EXPECT_FALSE(first->IsFromCache());
  EXPECT_EQ(first->ResponseCode(), 200);
  EXPECT_EQ(first->DownloadProgress(), 1.0f);
  EXPECT_TRUE(cache.IsCached(nginx.Url("/served.bundle"), hash));
  // Gives the name "served" back; otherwise the second request would fail the way the third one
  // does below.
  first->Bundle()->Unload(false);

  auto second = BundleRequest::Get(nginx.Url("/served.bundle"), hash, &cache);
  // The choice between cache and network is already made when Get returns, though opening the file
  // still waits for a later frame.
  EXPECT_TRUE(second->IsFromCache());
  EXPECT_FALSE(second->IsDone());  // never inside Get
  ASSERT_TRUE(Finish(*second));
  ASSERT_TRUE(second->Bundle()) << second->Error();
  EXPECT_EQ(second->Bundle()->Name(), "served");
  // While it is open, the same bundle again fails on its name, without another transfer.
  auto third = BundleRequest::Get(nginx.Url("/served.bundle"), hash, &cache);
  ASSERT_TRUE(Finish(*third));
  EXPECT_FALSE(third->Bundle());
  EXPECT_NE(third->Error().find("open already"), std::string::npos) << third->Error();
  EXPECT_EQ(Gets("/served.bundle"), 1);
}

TEST_F(BundleRequestTest, FailuresAreToldApartAndNothingIsCached) {
  struct Case {
    const char* what;
    std::string url;
    Hash128 hash;
    bool network, http, bundle;
  };
  const Hash128 v = Hash128::OfText("v");
  // The page row expects neither error flag: the server answered properly, and only Error() tells
  // that the body is no bundle.
  for (const Case& c : {Case{"missing", nginx.Url("/nothing.bundle"), v, false, true, false},
                        Case{"no server", "http://127.0.0.1:1/served.bundle", v, true, false, false},
                        Case{"not a bundle", nginx.Url("/page.html"), v, false, false, false},
                        Case{"zero hash", nginx.Url("/served.bundle"), Hash128(), false, false, true}}) {
    auto r = BundleRequest::Get(c.url, c.hash, &cache);
    ASSERT_TRUE(Finish(*r)) << c.what;
    EXPECT_EQ(r->IsNetworkError(), c.network) << c.what;
    EXPECT_EQ(r->IsHttpError(), c.http) << c.what;
    EXPECT_EQ(static_cast<bool>(r->Bundle()), c.bundle) << c.what;
    // The error text is empty exactly when there is a bundle, so the same column serves both
    // checks.
    EXPECT_EQ(r->Error().empty(), c.bundle) << c.what;
    if (r->Bundle()) r->Bundle()->Unload(false);
  }
  EXPECT_TRUE(cache.Files().empty());
  // A zero hash fetches every time.
  auto again = BundleRequest::Get(nginx.Url("/served.bundle"), Hash128(), &cache);
  EXPECT_FALSE(again->IsFromCache());
  ASSERT_TRUE(Finish(*again));
  // One GET from the zero hash row and one from the request above; the "no server" row asks for
  // the same path, but at a port this nginx does not log.
  EXPECT_EQ(Gets("/served.bundle"), 2);
}

TEST_F(BundleRequestTest, AnAbortedFetchIsANetworkErrorAndADamagedCacheFileIsFetchedAgain) {
  auto aborted = BundleRequest::Get(nginx.Url("/served.bundle"), Hash128::OfText("v"), &cache);
  aborted->Abort();
  // Abort finishes the request on the spot, with no frame stepped in between.
  EXPECT_TRUE(aborted->IsDone());
  EXPECT_TRUE(aborted->IsNetworkError());
  EXPECT_FALSE(aborted->Bundle());

  const Hash128 hash = Hash128::OfBytes(bytes);
  const std::string url = nginx.Url("/served.bundle");
  ASSERT_TRUE(cache.Store(url, hash, 200, bytes));
  // Store accepts only a sound bundle, so the damage is done afterwards: the entry exists, but its
  // 10 bytes cannot be opened.
  std::filesystem::resize_file(cache.PathFor(url, hash), 10);
  testing_support::LogCapture log;
  auto r = BundleRequest::Get(url, hash, &cache);
  ASSERT_TRUE(Finish(*r));
  ASSERT_TRUE(r->Bundle()) << r->Error();
  // The one GET is the repair download; the aborted request, stopped before a frame ran, adds
  // none.
  EXPECT_EQ(Gets("/served.bundle"), 1);
  EXPECT_TRUE(log.Contains("downloading it again", engine::LogLevel::Warning));
}

}  // namespace
