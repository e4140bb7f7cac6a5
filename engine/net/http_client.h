// The main thread's HTTP client: transfers polled once a frame, awaited as tasks or watched.
#pragma once

#include <cstddef>

#include "engine/net/http_agent.h"
#include "engine/net/http_request.h"
#include "engine/net/http_response.h"
#include "engine/net/http_transfer.h"
#include "engine/task/cancellation.h"
#include "engine/task/task.h"

namespace engine {

/// One HttpAgent for the main thread, moved on in the Update phase (FramePriority::kHttp) of
/// every frame, so callers see no thread. The engine reset cancels whatever is in flight.
/// Main thread only.
class HttpClient {
 public:
  /// Starts a request; watch the transfer (IsDone, progress) or Cancel it. It finishes in a later
  /// frame's poll, never inside this call.
  static HttpTransferPtr Send(HttpRequest request);
  /// The request as a task: it finishes with the response (network failures and HTTP error
  /// statuses included, see HttpResponse), or is cancelled (OperationCanceled) when the token is,
  /// which also aborts the transfer.
  static task::Task<HttpResponse> Fetch(HttpRequest request, task::CancellationToken token = {});
  /// Moves the transfers on now; the frame hook calls this, tools without a frame loop may too.
  static void Poll();
  /// Transfers in flight.
  static std::size_t InFlight();
  /// Cancels every transfer in flight (the engine reset calls this).
  static void CancelAll();
};

}  // namespace engine
