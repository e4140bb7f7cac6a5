// The main thread's client: polled by the frame loop, awaited as a task, cleared by the reset.
#include "engine/net/http_client.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/core/engine_reset.h"
#include "tests/support/engine_harness.h"
#include "tests/support/fault_server.h"

namespace {

using namespace std::chrono_literals;
using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
namespace task = engine::task;

// Frames with a little real time between them, for a server on the other side; bounded.
bool StepUntil(testing_support::EngineHarness& h, const std::function<bool()>& done) {
  for (int i = 0; i < 5000 && !done(); ++i) {
    h.Step();
    std::this_thread::sleep_for(1ms);
  }
  return done();
}

task::Task<void> FetchInto(HttpRequest r, task::CancellationToken token, HttpResponse* out, bool* canceled) {
  try {
    *out = co_await HttpClient::Fetch(std::move(r), token);
  } catch (const task::OperationCanceled&) {
    *canceled = true;
  }
}

TEST(HttpClient, FramesDriveTransfersToTheirTasks) {
  testing_support::FaultServer server;
  testing_support::EngineHarness h;
  HttpRequest r;
  r.url = server.Url("/ok");
  HttpResponse got;
  bool canceled = false;
  auto t = FetchInto(r, {}, &got, &canceled);
  EXPECT_FALSE(t.IsCompleted());
  ASSERT_TRUE(StepUntil(h, [&] { return t.IsCompleted(); }));
  EXPECT_FALSE(canceled);
  EXPECT_EQ(got.BodyText(), "hello");

  // Refused before sending still finishes on a frame, not inside the call.
  r.url = "gopher://127.0.0.1/";
  auto refused = HttpClient::Send(r);
  EXPECT_FALSE(refused->IsDone());
  h.Step();
  EXPECT_TRUE(refused->IsDone());
  EXPECT_TRUE(refused->Response().IsNetworkError());
}

TEST(HttpClient, CancellingTheTokenAbortsTheTransfer) {
  testing_support::FaultServer server;
  testing_support::EngineHarness h;
  HttpRequest r;
  r.url = server.Url("/stall");
  task::CancellationTokenSource cts;
  HttpResponse got;
  bool canceled = false;
  auto t = FetchInto(r, cts.Token(), &got, &canceled);
  ASSERT_TRUE(StepUntil(h, [&] { return server.Requests() > 0; }));
  EXPECT_EQ(HttpClient::InFlight(), 1u);
  cts.Cancel();
  ASSERT_TRUE(StepUntil(h, [&] { return t.IsCompleted(); }));
  EXPECT_TRUE(canceled);
  EXPECT_EQ(HttpClient::InFlight(), 0u);
}

task::Task<void> FetchThenCancel(HttpRequest r, std::shared_ptr<engine::HttpTransferPtr> other) {
  (void)co_await HttpClient::Fetch(std::move(r));
  (*other)->Cancel();
}

// A completion that cancels a transfer which ended in the same poll: that one is delivered as
// aborted, not with its answer.
TEST(HttpClient, ACancelFromACompletionWinsOverAnAnswerNotYetDelivered) {
  testing_support::EngineHarness h;
  HttpRequest refused;
  refused.url = "gopher://127.0.0.1/";
  auto other = std::make_shared<engine::HttpTransferPtr>();
  auto canceller = FetchThenCancel(refused, other);
  *other = HttpClient::Send(refused);  // ends in the same poll, after the canceller's
  h.Step();
  ASSERT_TRUE(canceller.IsCompleted());
  ASSERT_TRUE((*other)->IsDone());
  EXPECT_TRUE((*other)->Response().IsAborted()) << "delivered after its cancel";
}

TEST(HttpClient, TheEngineResetLeavesNothingInFlight) {
  testing_support::FaultServer server;
  HttpRequest r;
  r.url = server.Url("/stall");
  auto transfer = HttpClient::Send(r);
  ASSERT_EQ(HttpClient::InFlight(), 1u);
  engine::EngineReset::RunAll();
  EXPECT_EQ(HttpClient::InFlight(), 0u);
  EXPECT_TRUE(transfer->IsDone());
  EXPECT_TRUE(transfer->Response().IsAborted());
}

}  // namespace
