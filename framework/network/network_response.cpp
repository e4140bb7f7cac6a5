// NetworkResponse: the fixed order of checks on a response.
#include "framework/network/network_response.h"

#include <charconv>

#include "framework/network/network_log.h"

namespace KQ::Network {
namespace {

// Judges one response at construction and leaves either no error or the one to report. The result
// code comes first, then the body is decoded even after an error code, because the message to show
// is taken from it. Exceptions of the decoding are turned into returned errors, so the constructor
// can weigh them against the code's error.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

NetworkResponse::NetworkResponse(const TransportResponse& response, CommandBase& command,
                                 const IResponseDecoder& decoder, const SessionReset& reset) {
  HttpDataPtr hData = HttpData::Share(HttpData::FromResponse(response));
  const std::shared_ptr<HttpHeaders> headers = hData->GetHeaders();
  if (!headers) {
    exception_ = NetworkException(ClientErrorType::Transport);
    return;
  }
  exception_ = CheckResultCode(response, *headers);
  if (exception_ && exception_->GetErrorLevel() == ErrorLevel::BreakSharedKey) {
    // Only the server holds the initial key besides us: a reset must carry its signature.
    try {
      // Throws on a missing or wrong signature. The return below then skips both the reset and the
      // decoding, so the command gets no response body.
      ResponseDecorder::CheckHashSHA256(hData, reset.initialSharedKey);
    } catch (const NetworkException& error) {
      exception_ = error;
      return;
    }
    // Must come before GetBody: a decoder that follows the activity reads its key while decoding,
    // and this body belongs to the initial key.
    if (reset.refreshActivity) reset.refreshActivity();
  }
  if (auto decodeError = GetBody(hData, command, decoder)) exception_ = std::move(decodeError);
  if (exception_ && command.ResponseBase() != nullptr) exception_->SetMessage(command.ResponseBase()->Message());
}

std::optional<NetworkException> NetworkResponse::CheckResultCode(const TransportResponse& response,
                                                                 const HttpHeaders& headers) {
  const std::string* value = headers.FindIgnoringCase(ResultKey);
  const std::optional<int32_t> code = value ? ParseResultCode(*value) : std::nullopt;
  if (!code) return NetworkException(ClientErrorType::InvalidResponseHeader);
  // The server's code wins over a transport error: code 5 with an error text is still reported as
  // 5.
  if (*code != 0) return NetworkException(*code);
  if (response.error.empty()) return std::nullopt;
  NetworkLog::Error(response.error);
  return NetworkException(ClientErrorType::Transport);
}

std::optional<NetworkException> NetworkResponse::GetBody(HttpDataPtr hData, CommandBase& command,
                                                         const IResponseDecoder& decoder) {
  try {
    const auto decoded = decoder.Decode(std::move(hData));
    // Stays inside the try because decoding is lazy: JsonDecoder, for one, parses when the target
    // is filled, not in Decode.
    command.SetResponseBody(*decoded);
    return std::nullopt;
  } catch (const NetworkException& error) {
    return error;
  } catch (...) {
    return NetworkException(ClientErrorType::Unknown);
  }
}

void NetworkResponse::ShowLog(const HttpHeaders& headers) {
  NetworkLog::AddLine();
  NetworkLog::Add("Response");
  NetworkLog::AddLine();
  for (const auto& [name, value] : headers) NetworkLog::Format("{0}: {1}", name, value);
  NetworkLog::AddLine();
}

std::optional<int32_t> NetworkResponse::ParseResultCode(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  // One optional sign, then digits only; from_chars takes no '+' of its own.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    // from_chars accepts a minus itself, so without this check "+-5" would be read as -5.
    if (!text.empty() && text.front() == '-') return std::nullopt;
  }
  if (text.empty()) return std::nullopt;
  int32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Both tests are needed: "12a" yields 12 without an error but stops at the "a", while
  // "2147483648" is out of range.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace KQ::Network
