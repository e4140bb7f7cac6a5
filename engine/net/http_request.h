// What one HTTP request asks for: method, URL, headers in order, body, time limits and a size cap.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/bytes.h"

namespace engine {

/// One header line, name and value as sent or received.
struct HttpHeader {
  std::string name;
  std::string value;
};

/// A request for the HTTP client. Every request keeps the same rules whatever is set here: only
/// http and https URLs (also on redirects), TLS peer and host verification on, bodies handed over
/// exactly as sent (no automatic decompression) and no `Expect: 100-continue`.
struct HttpRequest {
  std::string url;
  /// "GET", "HEAD", "POST", "PUT", "DELETE", "PATCH" ... (upper case). Only GET and HEAD follow
  /// redirects; a request that carries a body never does, so it is never sent somewhere else.
  std::string method = "GET";
  /// Sent in this order. A name or value holding CR, LF or NUL fails the request before sending.
  std::vector<HttpHeader> headers;
  Bytes body;
  /// Time to set up the connection (name lookup, TCP, TLS).
  std::chrono::milliseconds connectTimeout{10'000};
  /// Whole transfer, connection included; zero = no limit.
  std::chrono::milliseconds totalTimeout{0};
  /// The transfer fails when no byte moves for this long; zero = no limit.
  std::chrono::milliseconds stallTimeout{30'000};
  /// The transfer fails once the body would pass this many bytes.
  std::size_t maxResponseBytes = 64u << 20;
  /// A PEM file of CA certificates trusted for this request besides the system's (a test CA).
  /// It can only add trust: verification itself cannot be turned off.
  std::string caFile;

  /// Sets the body from text (bytes unchanged).
  void SetBody(std::string_view text) { body.assign(text.begin(), text.end()); }
};

}  // namespace engine
