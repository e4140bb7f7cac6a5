// The checks on one finished response of the game server, in their fixed order, and its
// decoding into the command that asked.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/network/command_base.h"
#include "framework/network/http_data.h"
#include "framework/network/network_exception.h"
#include "framework/network/response_decoder.h"

namespace KQ::Network {

/// What a response reporting a broken shared key may do: it resets the session (back to the
/// initial key, no session id) only when it is signed with the initial key, so a forged header
/// alone cannot end a session. The key is a secret: never log it.
struct SessionReset {
  std::string initialSharedKey;
  /// Puts the activity back to the initial key without a session (the request manager's RefreshActivity).
  std::function<void()> refreshActivity;
};

/// Runs every check on construction and keeps the outcome. Main thread only.
class NetworkResponse {
 public:
  /// Response header of the signature.
  static constexpr std::string_view HashKey = "KQFHASH";
  /// Response header of the result code.
  static constexpr std::string_view ResultKey = "KQF_RESULT";

  /// In order: no headers → Transport; the result code (CheckResultCode); a broken-shared-key code
  /// signed with the initial key resets the session, one not so signed ends as
  /// InvalidResponseHash; then the body is decoded into `command` whatever the code said (a
  /// decoding error replaces the code's error); an error takes the body's "message".
  NetworkResponse(const TransportResponse& response, CommandBase& command, const IResponseDecoder& decoder,
                  const SessionReset& reset);

  /// The error, or null for a good response.
  const std::optional<NetworkException>& Exception() const { return exception_; }

  /// The result-code check: a non-zero code is a server error; 0 is success unless the
  /// transport reports an error (then Transport); missing or not a 32-bit decimal number:
  /// InvalidResponseHeader.
  static std::optional<NetworkException> CheckResultCode(const TransportResponse& response, const HttpHeaders& headers);
  /// Decodes `hData` into `command`; the error, if any (one that is no network error is Unknown).
  static std::optional<NetworkException> GetBody(HttpDataPtr hData, CommandBase& command,
                                                 const IResponseDecoder& decoder);
  /// Writes the headers into the network log between separator lines.
  static void ShowLog(const HttpHeaders& headers);

  /// The result-code rule: decimal digits with an optional sign and white space around; nullopt
  /// for anything else or a value outside 32 bits.
  static std::optional<int32_t> ParseResultCode(std::string_view text);

 private:
  std::optional<NetworkException> exception_;
};

}  // namespace KQ::Network
