// The loader against nginx and the fault server on 127.0.0.1: dependencies first and in order,
// shared entries counted, releases balanced after success, retry, ignore and critical, a bundle
// released during its transfer, stalls, a second run from the download cache, the raw-file and
// resource back-ends, and the configuration's faults.
#include "framework/assetbundle/asset_loader.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/bundle/download_cache.h"
#include "framework/assetbundle/asset_bundle_log.h"
#include "framework/assetbundle/asset_loader_from_resources.h"
#include "framework/assetbundle/asset_loader_from_web_request.h"
#include "tests/framework/assetbundle/asset_loader_fixture.h"
#include "tests/support/fault_server.h"

namespace {

using namespace assetbundle_test;
using KQ::AssetBundle::AssetLoaderFromResources;

// Loads a chain in which a needs b and b needs c, then follows the reference counts through a
// second request for a until the last release.
TEST_F(AssetLoaderTest, DependenciesFirstInOrderSharedCountsAndBalancedRelease) {
  ServeOnNginx({{"c", {}}, {"b", {"c"}}, {"a", {"b"}}});
  auto early = Load("a");  // made before the manifest: runs once it arrives
  ASSERT_TRUE(Initialize());
  ASSERT_TRUE(Wait([&] { return early->Done(); }));
  EXPECT_EQ(early->text, "a");
  EXPECT_EQ(BundleGets(), (std::vector<std::string>{"c", "b", "a"}));
  // A reference to the loader's own list, not a copy, so the later checks through it see the
  // current counts.
  const auto& list = *AssetLoader::CachedAssetList();
  ASSERT_EQ(list.size(), 3u);
  std::vector<int> counts;
  for (const auto& e : list) counts.push_back(e->ReferenceCount());
  EXPECT_EQ(counts, (std::vector<int>{2, 1, 1}));  // c held by b and a
  auto again = Load("a", true);  // shares the entry
  ASSERT_TRUE(Wait([&] { return again->Done(); }));
  EXPECT_EQ(again->text, "a");
  // The second request unloads automatically: it gave back what it took, so c is at 2 again, and
  // the three GETs show that nothing was transferred twice.
  EXPECT_EQ(list.front()->ReferenceCount(), 2);
  EXPECT_EQ(BundleGets().size(), 3u);
  // Gives back the reference of the early request, the last one on a; b and c must go with it
  // although they are not named here.
  AssetLoader::UnloadAsset("a", false, false);
  ExpectAllReleased();
  AssetLoader::UnloadAsset("nothing", false, false);  // not in the list: nothing happens
}

TEST_F(AssetLoaderTest, ABundleReleasedDuringItsTransferIsUnloadedOnArrivalWithoutCallback) {
  testing_support::FaultServer fault;
  // An empty root writes no files: only the manifest's bytes are wanted, and the fault server
  // answers from memory.
  const engine::Bytes manifest = Publish({}, {{"slow", {}}});
  const engine::Bytes body = BundleBytes("slow");
  fault.Route("GET", "/ab/1.0/Linux/CustomLinuxManifest", [&](const auto&) {
    return testing_support::TestReply{200, std::string(manifest.begin(), manifest.end()), "application/octet-stream"};
  });
  // The 300 ms delay keeps the transfer open long enough for the release below to fall inside it.
  fault.Route("GET", "/ab/1.0/Linux/slow", [&](const auto&) {
    return testing_support::TestReply{200, std::string(body.begin(), body.end()), "application/octet-stream",
                                      std::chrono::milliseconds(300)};
  });
  Configure(fault.Url("/"));
  ASSERT_TRUE(Initialize());
  auto o = Load("slow");
  // Waits until the entry has really started loading; a release before that would meet a request
  // still in the queue, which is a different case.
  ASSERT_TRUE(Wait([&] { return AssetLoader::CachedAssetList()->size() == 1 &&
                                       AssetLoader::CachedAssetList()->front()->IsStartLoading(); }));
  AssetLoader::UnloadAsset("slow", false, false);
  // The transfer has ended once its bytes are in the download cache (stored before they open);
  // the listener's request count may not say so, as one connection carries both requests.
  ASSERT_TRUE(Wait([&] {
    return engine::DownloadCache::Default().IsCached(fault.Url("/ab/1.0/Linux/slow"), Hash128::OfBytes(body)) &&
           !AssetLoader::IsLoading();
  }));
  // About a second of further frames, so that a callback that came late would still be caught by
  // the next check.
  h.Step(60);
  EXPECT_FALSE(o->Done());
  ExpectAllReleased();
}

// Every answer of the retry handler, against a bundle whose first transfer fails.
TEST_F(AssetLoaderTest, RetryIgnoreAndCriticalEachBalanceTheCounts) {
  // Twice answers retry and then ignore in one call. NoHandler registers no handler at all, and
  // Throws leaves the handler by an exception without having answered.
  enum class Answer { Retry, Ignore, Critical, Twice, NoHandler, Throws };
  // NoHandler and Throws are expected to end as Ignore does: the failing request gets its error
  // and the queue goes on. Only Critical also drops the request behind it.
  struct Case {
    Answer answer;
    bool loads;           // the failing request finally gets its asset
    bool laterLoads;      // a request queued behind it still gets its own
  };
  testing_support::FaultServer fault;
  // The two bundles do not depend on each other, so whatever happens to "after" comes from the
  // queue and not from a failed dependency.
  const engine::Bytes manifest = Publish({}, {{"flaky", {}}, {"after", {}}});
  const engine::Bytes flaky = BundleBytes("flaky"), after = BundleBytes("after");
  int flakyGets = 0;
  fault.Route("GET", "/ab/1.0/Linux/CustomLinuxManifest", [&](const auto&) {
    return testing_support::TestReply{200, std::string(manifest.begin(), manifest.end()), "application/octet-stream"};
  });
  fault.Route("GET", "/ab/1.0/Linux/flaky", [&](const auto&) {
    // Only the first GET of a case gets the 500; a retry finds the good body.
    if (flakyGets++ == 0) return testing_support::TestReply{500, "no", "text/plain"};
    return testing_support::TestReply{200, std::string(flaky.begin(), flaky.end()), "application/octet-stream"};
  });
  fault.Route("GET", "/ab/1.0/Linux/after", [&](const auto&) {
    return testing_support::TestReply{200, std::string(after.begin(), after.end()), "application/octet-stream"};
  });
  // Frames run faster than the wall clock here: a generous stall time-out.
  Configure(fault.Url("/"));
  for (const Case& c : {Case{Answer::Retry, true, true}, Case{Answer::Ignore, false, true},
                        Case{Answer::Critical, false, false}, Case{Answer::Twice, true, true},
                        Case{Answer::NoHandler, false, true}, Case{Answer::Throws, false, true}}) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    AssetLoader::Release();
    AssetLoader::ClearRetryHandlingEvent();
    // Without an empty download cache, bundles stored by an earlier case would load without a GET,
    // and the handler would not be asked.
    ASSERT_TRUE(engine::DownloadCache::Default().Clear());
    h.Step();
    // Set back for each case, since the route counts across the whole test and would otherwise
    // answer 200 from the second case on.
    flakyGets = 0;
    h.log().Clear();
    int asked = 0;
    std::optional<ErrorType> seen;
    if (c.answer != Answer::NoHandler)
      AssetLoader::AddRetryHandlingEvent(std::make_shared<const KQ::AssetBundle::RetryHandlingDelegate>(
          [&](const AssetBundleException& ex, auto retry, auto critical, auto ignore) {
            ++asked;
            seen = ex.GetErrorType();
            switch (c.answer) {
              case Answer::Retry: retry(); break;
              case Answer::Ignore: ignore(); break;
              case Answer::Critical: critical(); break;
              case Answer::Twice: retry(); ignore(); break;  // the first answer wins
              case Answer::Throws: throw std::runtime_error("handler broke");
              // Not reached, as no handler is registered for this case; it only completes the
              // switch.
              case Answer::NoHandler: break;
            }
          }));
    ASSERT_TRUE(Initialize());
    auto first = Load("flaky", true);
    auto later = Load("after", true);
    // After a critical answer the later request gets no callback, so waiting for it would run to
    // the frame limit.
    Wait([&] { return first->Done() && (later->Done() || c.answer == Answer::Critical); });
    h.Step(5);
    // One callback in each case, after the five extra frames too: a failure that is retried is not
    // reported to the subscriber, and the second answer of Twice adds no call.
    EXPECT_EQ(first->calls, 1);
    EXPECT_EQ(first->text.has_value(), c.loads);
    if (!c.loads) {
      EXPECT_EQ(first->error, ErrorType::Null);  // an HTTP error status on a bundle
    }
    EXPECT_EQ(later->text.has_value(), c.laterLoads);
    if (c.answer == Answer::Critical) {
      EXPECT_FALSE(later->Done());  // dropped without a callback
    }
    if (c.answer != Answer::NoHandler) {
      // A retried transfer succeeds, so the handler is asked about the first failure only.
      EXPECT_EQ(asked, 1);
    }
    if (c.answer != Answer::NoHandler) {
      EXPECT_EQ(seen, ErrorType::Null);
    }
    // A retry makes two GETs, the 500 and the 200; the other answers leave it at one.
    EXPECT_EQ(flakyGets, c.loads ? 2 : 1);
    if (c.answer == Answer::Twice) {
      EXPECT_TRUE(h.log().Contains("after the failure was settled", engine::LogLevel::Warning));
    }
    if (c.answer == Answer::NoHandler) {
      EXPECT_TRUE(h.log().Contains("no retry handler", engine::LogLevel::Error));
    }
    if (c.answer == Answer::Throws) {
      EXPECT_TRUE(h.log().Contains("handler broke", engine::LogLevel::Error));
    }
    ExpectAllReleased();
    EXPECT_FALSE(AssetLoader::IsLoading());
  }
}

TEST_F(AssetLoaderTest, AThrowingCallbackIsLoggedAndTheQueueGoesOn) {
  ServeOnNginx({{"one", {}}, {"two", {}}});
  ASSERT_TRUE(Initialize());
  // This subscription has no error handler, so the exception has nowhere to go but the log. The
  // bundle must still be given back, which the last check shows.
  AssetLoader::LoadAsObservable<std::string>("one", "x.txt", true).Subscribe([](const auto&) {
    throw std::runtime_error("subscriber broke");
  });
  auto two = Load("two", true);
  ASSERT_TRUE(Wait([&] { return two->Done(); }));
  EXPECT_EQ(two->text, "two");
  EXPECT_TRUE(h.log().Contains("subscriber broke", engine::LogLevel::Error));
  ExpectAllReleased();
}

TEST_F(AssetLoaderTest, ASecondRunTransfersNothingAndAZeroHashIsNeverCached) {
  // The third field gives "fresh" a zero hash in the manifest, which keeps it out of the download
  // cache.
  ServeOnNginx({{"dep", {}}, {"top", {"dep"}}, {"fresh", {}, true}});
  ASSERT_TRUE(Initialize());
  std::vector<float> progress;
  bool completed = false;
  AssetLoader::DownloadAsObservable("top").Subscribe([&](float p) { progress.push_back(p); },
                                                     [](std::exception_ptr) {}, [&] { completed = true; });
  ASSERT_TRUE(Wait([&] { return completed; }));
  EXPECT_EQ(progress.back(), 1.0f);
  // A set drops duplicates, so equal sizes mean that no progress value was reported twice.
  EXPECT_EQ(std::set<float>(progress.begin(), progress.end()).size(), progress.size());  // never twice
  // A download only fills the cache; it leaves no bundle open and no entry in the list.
  ExpectAllReleased();
  auto fresh = Load("fresh", true);
  ASSERT_TRUE(Wait([&] { return fresh->Done(); }));
  EXPECT_EQ(BundleGets(), (std::vector<std::string>{"dep", "top", "fresh"}));

  // Again, as a new run would: a new loader over the same download cache.
  AssetLoader::Release();
  h.Step();
  ASSERT_TRUE(Initialize());
  progress.clear();
  completed = false;
  AssetLoader::DownloadAsObservable("top").Subscribe([&](float p) { progress.push_back(p); },
                                                     [](std::exception_ptr) {}, [&] { completed = true; });
  // There is no Wait before this check: with "top" and its dependency in the cache, the stream
  // ends inside Subscribe, and its only progress value is 1.
  EXPECT_TRUE(completed);
  EXPECT_EQ(progress, std::vector<float>{1.0f});
  auto top = Load("top", true);
  auto freshAgain = Load("fresh", true);
  ASSERT_TRUE(Wait([&] { return top->Done() && freshAgain->Done(); }));
  EXPECT_EQ(top->text, "top");
  // The second run adds one GET, for "fresh"; "top" and "dep" were opened from the cache.
  EXPECT_EQ(BundleGets(), (std::vector<std::string>{"dep", "top", "fresh", "fresh"}));  // the zero hash again
  ExpectAllReleased();
}

TEST_F(AssetLoaderTest, InitializeTwiceJoinsTheLoadInFlight) {
  ServeOnNginx({{"a", {}}});
  int done = 0;
  AssetLoader::Initialize([&] { ++done; }, [](const auto&) {});
  // Called before a frame has run, so the manifest of the first call is still on its way. Both
  // callbacks must run, on one GET.
  AssetLoader::Initialize([&] { ++done; }, [](const auto&) {});
  ASSERT_TRUE(Wait([&] { return done == 2; }));
  int manifestGets = 0;
  for (const auto& line : nginx->AccessLog()) manifestGets += line.find("CustomLinuxManifest") != std::string::npos;
  EXPECT_EQ(manifestGets, 1);
}

TEST_F(AssetLoaderTest, AStalledBodyTimesOutAfterTheConfiguredFrameTime) {
  testing_support::FaultServer fault;
  const engine::Bytes manifest = Publish({}, {{"stuck", {}}});
  fault.Route("GET", "/ab/1.0/Linux/CustomLinuxManifest", [&](const auto&) {
    return testing_support::TestReply{200, std::string(manifest.begin(), manifest.end()), "application/octet-stream"};
  });
  fault.Route("GET", "/ab/1.0/Linux/stuck", [](const auto&) {
    // The body is held for 20 seconds of wall time, far beyond the two seconds of frame time
    // configured below.
    return testing_support::TestReply{200, "never", "application/octet-stream", std::chrono::milliseconds(20000)};
  });
  Configure(fault.Url("/"), 2.0f);
  ASSERT_TRUE(Initialize());
  std::optional<ErrorType> seen;
  int frames = 0;
  AssetLoader::AddRetryHandlingEvent(std::make_shared<const KQ::AssetBundle::RetryHandlingDelegate>(
      [&](const AssetBundleException& ex, auto, auto, auto ignore) {
        seen = ex.GetErrorType();
        ignore();
      }));
  auto o = Load("stuck");
  // Steps directly instead of through Wait, which sleeps a millisecond per frame. The comma
  // expression counts each check of the condition before it looks at the outcome.
  ASSERT_TRUE(h.StepUntil([&] { return ++frames, o->Done(); }, 400));
  EXPECT_EQ(seen, ErrorType::Timeout);
  EXPECT_EQ(o->error, ErrorType::Timeout);
  // 2 s x 60 frames gives the lower bound of 120; the upper bound leaves ten frames for starting
  // the transfer and reporting the failure.
  EXPECT_GE(frames, 120);  // two seconds of 1/60 s frames, counted from the transfer's start
  EXPECT_LE(frames, 130);
  ExpectAllReleased();
  fault.Release();
}

TEST_F(AssetLoaderTest, ANonPositiveTimeOutIsOneErrorLineAndThirtySeconds) {
  Configure("http://127.0.0.1:9/", 0.0f);
  h.log().Clear();
  EXPECT_EQ(KQ::AssetBundle::AssetLoaderFromWebRequest::StallTimeOutSeconds(), 30.0f);
  // Asked a second time to show that the fallback stays at 30 while the error line below is not
  // repeated.
  EXPECT_EQ(KQ::AssetBundle::AssetLoaderFromWebRequest::StallTimeOutSeconds(), 30.0f);
  EXPECT_EQ(h.log().CountErrors(), 1);
}

TEST_F(AssetLoaderTest, DownloadFailureEndsTheStreamWithTheError) {
  ServeOnNginx({{"gone", {}}});
  // Removed after publishing, so the manifest still lists the bundle and the failure comes from
  // the transfer itself.
  std::filesystem::remove(tree.path() / "ab/1.0/Linux/gone");
  ASSERT_TRUE(Initialize());
  AssetLoader::AddRetryHandlingEvent(std::make_shared<const KQ::AssetBundle::RetryHandlingDelegate>(
      [](const AssetBundleException&, auto, auto, auto ignore) { ignore(); }));
  bool failed = false, completed = false;
  AssetLoader::DownloadAsObservable("gone").Subscribe([](float) {}, [&](std::exception_ptr) { failed = true; },
                                                      [&] { completed = true; });
  // Waits for either end, so a wrong completion fails at the next check instead of running to the
  // frame limit.
  ASSERT_TRUE(Wait([&] { return failed || completed; }));
  EXPECT_TRUE(failed);
  ExpectAllReleased();
}

TEST_F(AssetLoaderTest, AnUnknownLoadTypeFailsItsCallbacksWithOneErrorLine) {
  Configure("s/", 5.0f, 7);
  h.log().Clear();
  auto o = Load("a");
  // No frame is stepped before this check: without a back-end the error arrives inside Load.
  EXPECT_EQ(o->error, ErrorType::Null);
  EXPECT_EQ(AssetLoader::Loader(), nullptr);
  // Null rather than an empty list, so code that reads the list has to test the pointer first, as
  // ExpectAllReleased does.
  EXPECT_EQ(AssetLoader::CachedAssetList(), nullptr);
  EXPECT_GE(h.log().CountErrors(), 1);
}

TEST_F(AssetLoaderTest, RawFilesLoadFromTheStreamingFolderAndNamesStayInside) {
  Publish(content.root() / "streaming", {{"raw", {}}});
  // A real bundle in the place where ../outside leads from the Linux folder, so a load that
  // followed the path would find a file there.
  WriteFile(content.root() / "streaming/ab/1.0/outside", BundleBytes("outside"));
  Configure("", 5.0f, 1);
  ASSERT_TRUE(Initialize());
  auto raw = Load("raw", true);
  auto escape = Load("../outside", true);
  AssetLoader::AddRetryHandlingEvent(std::make_shared<const KQ::AssetBundle::RetryHandlingDelegate>(
      [](const AssetBundleException&, auto, auto, auto ignore) { ignore(); }));
  ASSERT_TRUE(Wait([&] { return raw->Done() && escape->Done(); }));
  EXPECT_EQ(raw->text, "raw");
  EXPECT_EQ(escape->error, ErrorType::Null);
  ExpectAllReleased();
}

TEST_F(AssetLoaderTest, ResourcesTryVariantsInOrder) {
  std::vector<std::string> tried{"a/b"};
  std::size_t index = 0;
  const std::vector<std::string> variants{"hd", "sd"};
  // Each step moves the variant one segment to the right, and after the last segment the plain
  // path returns with the index raised by one. With hd and sd the index reaches 2 at the final
  // a/b, which ends the loop.
  while (index < variants.size()) {
    auto [next, i] = AssetLoaderFromResources::NextVariantPath(tried.back(), variants, index);
    tried.push_back(next);
    index = i;
  }
  EXPECT_EQ(tried, (std::vector<std::string>{"a/b", "a.hd/b", "a/b.hd", "a/b", "a.sd/b", "a/b.sd", "a/b"}));
  // The position is read from the path itself: given a.sd/b and index 1, the suffix leaves the
  // first segment and goes to the second.
  EXPECT_EQ(AssetLoaderFromResources::NextVariantPath("a.sd/b", variants, 1).first, "a/b.sd");

  // Only the last candidate exists, so the load succeeds only if the search runs through the hd
  // forms and a.sd/b first.
  content.Write("resources/a/b.sd", "small");
  Configure("", 5.0f, 2);
  ASSERT_TRUE(Initialize());
  auto plain = std::make_shared<Outcome>();
  auto load = [&](std::shared_ptr<Outcome> o) {
    AssetLoader::LoadAsObservable<std::string>("a/b", false).Subscribe(
        [o](const auto& t) { o->text = *t, ++o->calls; }, [o](std::exception_ptr) { o->error = ErrorType::Null, ++o->calls; },
        [] {});
  };
  load(plain);
  // The request is still open right after Subscribe; its result comes with a later frame.
  EXPECT_TRUE(AssetLoader::IsLoading());
  ASSERT_TRUE(Wait([&] { return plain->Done(); }));
  EXPECT_EQ(plain->error, ErrorType::Null);  // no variants: fails at once
  // Set after the first load has failed, so the same path now succeeds through the variants alone.
  AssetLoader::SetVariants(variants);
  auto varied = std::make_shared<Outcome>();
  load(varied);
  ASSERT_TRUE(Wait([&] { return varied->Done(); }));
  EXPECT_EQ(varied->text, "small");
  EXPECT_FALSE(AssetLoader::IsLoading());
}

}  // namespace

// A callback that force-releases the bundle it was just given, on a bundle already loaded: the
// completion runs inside the request and takes the entry out of the list under it.
TEST_F(AssetLoaderTest, ACallbackThatForceReleasesALoadedBundleLeavesNothingBehind) {
  ServeOnNginx({{"a", {}}});
  ASSERT_TRUE(Initialize());
  // Keeps a reference to "a", so the request below finds the bundle loaded and the entry has more
  // than one holder.
  auto first = Load("a");
  ASSERT_TRUE(Wait([&] { return first->Done(); }));
  std::optional<std::string> seen;
  AssetLoader::LoadAsObservable<std::string>("a", "x.txt", false)
      .Subscribe([&](const std::shared_ptr<std::string>& t) {
        seen = *t;
        // One forced release has to clear the entry although two requests took a reference. The
        // text is copied before it, so the check below does not depend on the bundle.
        AssetLoader::UnloadAsset("a", true, false);
      }, [](std::exception_ptr) {}, [] {});
  ASSERT_TRUE(Wait([&] { return seen.has_value(); }));
  EXPECT_EQ(seen, "a");
  ExpectAllReleased();
}
