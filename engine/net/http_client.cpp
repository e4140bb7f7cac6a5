// HttpClient: the main thread's agent, its frame hook and its bridge to tasks.
#include "engine/net/http_client.h"

#include <memory>
#include <optional>

#include "engine/core/engine_reset.h"
#include "engine/core/frame_hooks.h"
#include "engine/task/task_combinators.h"
#include "engine/task/task_completion_source.h"

namespace engine {
namespace {

std::unique_ptr<HttpAgent>& Agent() {
  static std::unique_ptr<HttpAgent> agent;
  return agent;
}

HttpAgent& EnsureAgent() {
  // Frame hooks outlive boots, so the hook is added once per process, on first use.
  static const int hook = FrameHooks::Add(
      FramePhase::Update, [] { HttpClient::Poll(); }, FramePriority::kHttp);
  (void)hook;
  if (!Agent()) Agent() = std::make_unique<HttpAgent>();
  return *Agent();
}

// Work stage: nothing may finish into the next test or boot, and no connection is kept for it.
[[maybe_unused]] const bool kResetRegistered = (EngineReset::Register(
                                                    "engine.net",
                                                    [] {
                                                      HttpClient::CancelAll();
                                                      Agent().reset();
                                                    },
                                                    ResetStage::Work),
                                                true);

}  // namespace

HttpTransferPtr HttpClient::Send(HttpRequest request) { return EnsureAgent().Start(std::move(request)); }

task::Task<HttpResponse> HttpClient::Fetch(HttpRequest request, task::CancellationToken token) {
  task::TaskCompletionSource<HttpResponse> source;
  HttpTransferPtr transfer = Send(std::move(request));
  // The cancel registration lives until the transfer ends, which drops it.
  auto registration = std::make_shared<std::optional<rx::Disposable>>();
  transfer->onDone_ = [source, registration](const HttpTransfer& done) {
    if (done.Response().IsAborted())
      source.TrySetCanceled();
    else
      source.TrySetResult(done.Response());
    if (*registration) (*registration)->Dispose();
  };
  if (token.CanBeCanceled()) {
    std::weak_ptr<HttpTransfer> weak = transfer;
    *registration = token.Register([weak] {
      if (auto t = weak.lock()) t->Cancel();
    });
  }
  return source.GetTask();
}

void HttpClient::Poll() {
  if (Agent()) Agent()->Poll();
}

std::size_t HttpClient::InFlight() { return Agent() ? Agent()->InFlight() : 0; }

void HttpClient::CancelAll() {
  if (Agent()) Agent()->CancelAll();
}

}  // namespace engine
