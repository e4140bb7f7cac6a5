// A set of HTTP transfers over one connection pool, driven by one thread that polls it.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>

#include "engine/net/http_request.h"
#include "engine/net/http_transfer.h"

namespace engine {

namespace detail {
struct AgentState;
}

/// Runs any number of transfers at once without threads of its own: each Poll moves them on and
/// finishes those that are done. One thread at a time uses an agent (starts, polls, cancels,
/// destroys it; hand-overs need the usual happens-before, as a thread's start gives); Wakeup may
/// be called from any thread. HttpClient keeps the main thread's agent; a worker keeps its own.
class HttpAgent {
 public:
  HttpAgent();
  /// Aborts what is still in flight.
  ~HttpAgent();
  HttpAgent(const HttpAgent&) = delete;
  HttpAgent& operator=(const HttpAgent&) = delete;

  /// Starts a request. It never finishes inside this call: a request refused before sending (a
  /// scheme other than http or https, a bad header) finishes as a network error in the next Poll.
  HttpTransferPtr Start(HttpRequest request);
  /// Moves every transfer on without blocking; finished ones are done when it returns.
  void Poll();
  /// Blocks up to `timeout` for network activity or a Wakeup (returns early for either).
  void Wait(std::chrono::milliseconds timeout);
  /// Ends a Wait early. Any thread.
  void Wakeup();
  /// Transfers started and not yet done.
  std::size_t InFlight() const;
  /// Cancels every transfer in flight.
  void CancelAll();

 private:
  friend class HttpTransfer;
  void Cancel(HttpTransfer& transfer);
  std::unique_ptr<detail::AgentState> state_;
};

/// Runs one request to its end on the calling thread (for tools); the same rules as an agent's.
/// Any thread.
HttpResponse SendHttpBlocking(const HttpRequest& request);

}  // namespace engine
