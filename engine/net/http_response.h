// The outcome of one HTTP request: a network failure, an HTTP answer (any status), or a cancel.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/bytes.h"
#include "engine/net/http_request.h"

namespace engine {

/// How a transfer ended.
enum class HttpOutcome {
  Answered,      ///< the server answered; see `status`
  NetworkError,  ///< no whole answer: name lookup, connect, TLS, reset, time-out, size cap
  Aborted,       ///< cancelled by the caller; nothing of the answer is kept
};

/// A finished transfer. An HTTP error status is an answer (with its body), kept apart from a
/// network failure so callers can tell "the server said no" from "no server".
struct HttpResponse {
  HttpOutcome outcome = HttpOutcome::NetworkError;
  /// The final status after redirects; 0 when nothing was answered.
  int status = 0;
  /// Empty on a 2xx answer; otherwise why it failed ("HTTP 404", a transfer error, "aborted").
  std::string error;
  /// Headers of the final answer, in the order received.
  std::vector<HttpHeader> headers;
  Bytes body;

  bool IsNetworkError() const { return outcome == HttpOutcome::NetworkError; }
  bool IsAborted() const { return outcome == HttpOutcome::Aborted; }
  /// Answered with a status outside 200..299.
  bool IsHttpError() const { return outcome == HttpOutcome::Answered && (status < 200 || status > 299); }
  /// Answered with a 2xx status.
  bool IsSuccess() const { return outcome == HttpOutcome::Answered && status >= 200 && status <= 299; }
  /// The first header of that name, compared without regard to case.
  std::optional<std::string> Header(std::string_view name) const;
  /// The body as text (bytes unchanged).
  std::string BodyText() const { return std::string(body.begin(), body.end()); }
};

}  // namespace engine
