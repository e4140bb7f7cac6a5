// Addressed loads: completion on a later frame, failures, release.
#include "engine/content/addressed_content.h"

#include <gtest/gtest.h>

#include "engine/core/template.h"
#include "tests/support/content_fixture.h"
#include "tests/support/engine_harness.h"

using namespace engine;

namespace {

// Templates are loaded by address from a temporary content folder, where "Stage/Stage1" means
// addressables/Stage/Stage1.json. LoadAssetAsync only queues the load; stepping the harness
// completes it, runs the callbacks and sets the status, and Release gives the asset up. The
// LoadInto coroutine puts the same loads behind co_await, where failure and cancellation arrive as
// exceptions that it turns into text. The last test counts error lines, because reading a failed
// status or catching the exception decides whether the engine still logs the failure.
class AddressedContentTest : public ::testing::Test {
 protected:
  AddressedContentTest() : h({content.root()}) {}
  // Must stay above h, whose constructor argument is this folder's root.
  testing_support::ContentFixture content;
  testing_support::EngineHarness h;
};

TEST_F(AddressedContentTest, LoadCompletesOnALaterFrameWithTheAsset) {
  content.Write("addressables/Stage/Stage1.json", R"({"name": "Stage1"})");
  auto handle = AddressedContent::LoadAssetAsync<Template>("Stage/Stage1");
  int calls = 0;
  handle.OnCompleted([&](const AssetHandle<Template>& hd) {
    ++calls;
    EXPECT_EQ(hd.Status(), AsyncOperationStatus::Succeeded);
  });
  EXPECT_FALSE(handle.IsDone());
  h.Step();
  EXPECT_TRUE(handle.IsDone());
  EXPECT_EQ(calls, 1);
  ASSERT_NE(handle.Result(), nullptr);
  EXPECT_EQ(handle.Result()->Name(), "Stage1");
  EXPECT_EQ(AddressedContent::LiveHandleCount(), 1);
  handle.Release();
  // A second release on the same handle is harmless and must not push the live count below zero.
  handle.Release();
  EXPECT_EQ(AddressedContent::LiveHandleCount(), 0) << "release is counted once";
  EXPECT_EQ(handle.Result(), nullptr);
}

TEST_F(AddressedContentTest, MissingOrUnsafeAddressesFail) {
  content.Write("addressables/Bad.json", "{");
  // One address without a file, one that climbs out of the addressables folder, and one whose file
  // is cut-off JSON: all three end as a failed status with a text, not as an exception.
  for (const char* address : {"Stage/Nope", "../resources/X", "Bad"}) {
    auto handle = AddressedContent::LoadAssetAsync<Template>(address);
    h.Step();
    EXPECT_EQ(handle.Status(), AsyncOperationStatus::Failed) << address;
    EXPECT_FALSE(handle.OperationException().empty()) << address;
    EXPECT_EQ(handle.Result(), nullptr);
  }
}

}  // namespace

#include "engine/content/asset_tasks.h"

namespace {

// The address is taken by value because the coroutine outlives the call that started it; out
// points at a string of the test, which must live until the task has finished.
engine::task::Task<void> LoadInto(std::string address, engine::task::CancellationToken token, std::string* out) {
  try {
    auto t = co_await WaitForAsset(AddressedContent::LoadAssetAsync<Template>(address), token);
    *out = t->Name();
  } catch (const AssetLoadError& e) {
    *out = std::string("failed: ") + e.what();
  } catch (const engine::task::OperationCanceled&) {
    *out = "canceled";
  }
}

TEST_F(AddressedContentTest, TasksAwaitLoadsAndCanStopWaiting) {
  content.Write("addressables/Stage/Stage2.json", R"({"name": "Stage2"})");
  std::string ok, missing, canceled;
  engine::task::CancellationTokenSource cts;
  LoadInto("Stage/Stage2", {}, &ok).Forget();
  LoadInto("Stage/Nope", {}, &missing).Forget();
  LoadInto("Stage/Stage2", cts.Token(), &canceled).Forget();
  // Cancelled before any frame runs, so this wait ends as canceled although the first task loads
  // the same address successfully.
  cts.Cancel();
  h.Step(3);
  EXPECT_EQ(ok, "Stage2");
  EXPECT_NE(missing.find("failed: "), std::string::npos) << missing;
  EXPECT_EQ(canceled, "canceled");
}

}  // namespace

namespace {

TEST_F(AddressedContentTest, ReleasingBeforeTheLoadFinishesStillCompletesTheWait) {
  // Regression: a handle released while queued never completed, and its waiters hung.
  content.Write("addressables/Stage/Stage3.json", R"({"name": "Stage3"})");
  auto handle = AddressedContent::LoadAssetAsync<Template>("Stage/Stage3");
  bool called = false;
  handle.OnCompleted([&](const AssetHandle<Template>&) { called = true; });
  // Released while still queued: the callback has to run all the same, and the status is Failed
  // even though the file is valid.
  handle.Release();
  h.Step();
  EXPECT_TRUE(called);
  EXPECT_EQ(handle.Status(), AsyncOperationStatus::Failed);
  EXPECT_EQ(handle.Result(), nullptr);
}

}  // namespace

namespace {

// A failed load is logged once: by whoever handles it, or by the engine when nobody does.
TEST_F(AddressedContentTest, AFailureIsLoggedByTheEngineOnlyWhenNobodyHandlesIt) {
  {
    auto handled = AddressedContent::LoadAssetAsync<Template>("Stage/Nope");
    h.Step();
    // Reading the status is what marks the failure as handled; the block then destroys the handle
    // before the log is counted.
    EXPECT_EQ(handled.Status(), AsyncOperationStatus::Failed);
  }
  EXPECT_EQ(h.log().CountErrors(), 0) << "a caller that read the failure owns it";

  std::string caught;
  LoadInto("Stage/Nope", {}, &caught).Forget();
  h.Step(2);
  EXPECT_NE(caught.find("failed: "), std::string::npos);
  EXPECT_EQ(h.log().CountErrors(), 0) << "a task that caught the failure owns it";

  {
    auto ignored = AddressedContent::LoadAssetAsync<Template>("Stage/Missing");
    h.Step();
  }
  // The log is shared by all three parts of the test, so a count of 1 also shows that the two
  // handled failures added nothing later.
  EXPECT_EQ(h.log().CountErrors(), 1) << "a failure nobody read must not vanish";
  EXPECT_TRUE(h.log().Contains("Stage/Missing", LogLevel::Error));
}

}  // namespace
