// A request in flight on an HttpAgent: progress while it runs, the response once it is done.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/net/http_response.h"

namespace engine {

class HttpAgent;
namespace detail {
struct EasyTransfer;
}

/// Made by HttpAgent::Start. Everything here is read and called on the thread that drives the
/// agent (the main thread for HttpClient); the state changes only inside the agent's Poll.
class HttpTransfer {
 public:
  ~HttpTransfer();
  HttpTransfer(const HttpTransfer&) = delete;
  HttpTransfer& operator=(const HttpTransfer&) = delete;

  const std::string& Url() const { return url_; }
  bool IsDone() const { return done_; }
  /// The outcome; meaningful once IsDone().
  const HttpResponse& Response() const { return response_; }
  /// Body bytes received so far.
  std::uint64_t BytesReceived() const { return received_; }
  /// The body's announced length, when the server sent one.
  std::optional<std::uint64_t> BytesExpected() const { return expected_; }
  /// 0..1 when the length is known (1 once done); empty otherwise.
  std::optional<double> Fraction() const;

  /// Aborts the transfer: it is done at once as Aborted with no body, and nothing of the answer
  /// is delivered after. Does nothing once done.
  void Cancel();

 private:
  friend class HttpAgent;
  friend class HttpClient;
  friend struct detail::EasyTransfer;
  explicit HttpTransfer(std::string url) : url_(std::move(url)) {}
  void Finish(HttpResponse response);

  std::string url_;
  bool done_ = false;
  HttpResponse response_;
  std::uint64_t received_ = 0;
  std::optional<std::uint64_t> expected_;
  HttpAgent* agent_ = nullptr;                       // while in flight
  std::function<void(const HttpTransfer&)> onDone_;  // the task bridge's, run once
};

using HttpTransferPtr = std::shared_ptr<HttpTransfer>;

}  // namespace engine
