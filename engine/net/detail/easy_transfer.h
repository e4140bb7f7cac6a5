// One libcurl easy handle set up by the client's rules, and its answer as it comes in.
#pragma once

#include <curl/curl.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/result.h"
#include "engine/net/http_request.h"
#include "engine/net/http_transfer.h"

namespace engine::detail {

/// libcurl's process-wide set-up, once, before the first handle (any thread).
void InitCurlOnce();

/// Owns the handle, the header list and the bytes being received. Made by Create, which applies
/// every rule of HttpRequest; used by one thread.
struct EasyTransfer {
  ~EasyTransfer();

  /// The handle ready to run, or why the request is refused before sending.
  static Result<std::unique_ptr<EasyTransfer>> Create(HttpRequest request, HttpTransferPtr transfer);
  /// The response once libcurl reports `code` for this handle.
  HttpResponse Finish(CURLcode code);

  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  HttpRequest request;
  HttpTransferPtr transfer;  // null for a blocking send
  std::vector<HttpHeader> headers;
  Bytes body;
  std::string abortReason;  // ours, when a callback stopped the transfer
  char errorBuffer[CURL_ERROR_SIZE] = {};
  std::uint64_t lastMoved = 0;
  std::chrono::steady_clock::time_point lastActivity = std::chrono::steady_clock::now();

 private:
  static size_t OnBody(char* data, size_t size, size_t count, void* self);
  static size_t OnHeader(char* data, size_t size, size_t count, void* self);
  static int OnProgress(void* self, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow);
};

}  // namespace engine::detail
