// One encoded request of the request manager: URL, body and headers, kept for every attempt.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "framework/network/command_base.h"
#include "framework/network/http_headers.h"
#include "framework/network/network_exception.h"
#include "framework/network/request_encoder.h"

namespace KQ::Network {

/// Encodes its command once, so a retry sends the same bytes. Main thread only.
class NetworkRequest {
 public:
  /// Full type name written in the "Finished: {0}" log line.
  static constexpr std::string_view FullTypeName = "KQ.Network.NetworkRequest";

  /// Calls the request's SetRequired, encodes it and logs it (secret values masked). A network
  /// error while encoding becomes Exception() unchanged; any other becomes Unknown.
  NetworkRequest(std::shared_ptr<CommandBase> command, IRequestEncoder<CommandBase::RequestBodyBase>& encoder);

  /// "{base URL}{ApiName}/", lower case.
  std::string Url() const;
  const Bytes& Body() const { return requestBody_; }
  const HttpHeaders& Headers() const { return headers_; }
  void SetHeaders(HttpHeaders headers) { headers_ = std::move(headers); }
  const std::optional<NetworkException>& Exception() const { return exception_; }
  const std::shared_ptr<CommandBase>& Command() const { return currentCommand_; }

  /// The URL and the headers ("sid" and "hash" masked) between separator lines.
  void ShowLog() const;

 private:
  std::shared_ptr<CommandBase> currentCommand_;
  Bytes requestBody_;
  HttpHeaders headers_;
  std::optional<NetworkException> exception_;
};

}  // namespace KQ::Network
