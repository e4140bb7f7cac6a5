// NetworkRequest: the one encoding of a command, and its log.
#include "framework/network/network_request.h"

#include <algorithm>
#include <cctype>

#include "framework/debug/kq_debug.h"
#include "framework/network/detail/log_mask.h"
#include "framework/network/network_log.h"
#include "framework/network/network_manager.h"

namespace KQ::Network {

// Encodes one command a single time, at construction, and keeps the resulting body and headers for
// sending. An error thrown on the way is stored instead of escaping the constructor, so a caller
// must look at Exception() before it uses Body() or Headers(), which may then be empty. The URL is
// not stored: each call builds it from the base URL in force at that moment.
NetworkRequest::NetworkRequest(std::shared_ptr<CommandBase> command,
                               IRequestEncoder<CommandBase::RequestBodyBase>& encoder)
    : currentCommand_(std::move(command)) {
  try {
    CommandBase::RequestBodyBase* body = currentCommand_->Request();
    if (body == nullptr) throw std::runtime_error("the command " + currentCommand_->ApiName() + " has no request body");
    body->SetRequired();
    HttpDataPtr data = encoder.Encode(*body);
    NetworkLog::Format("Request: {0}", detail::MaskJsonSecrets(data->ToString()));
    requestBody_ = data->GetBody();
    std::shared_ptr<HttpHeaders> headers = data->GetHeaders();
    if (headers) headers_ = *headers;
  } catch (const NetworkException& e) {
    exception_ = e;
  } catch (const std::exception& e) {
    // The stored error carries just its type, so the text of the cause goes to the debug log here.
    exception_ = NetworkException(ClientErrorType::Unknown);
    KQDebug::LogError(std::string(e.what()));
  }
  if (!exception_) ShowLog();
}

std::string NetworkRequest::Url() const {
  std::string url = NetworkManager::BaseApiUrl() + currentCommand_->ApiName() + "/";
  // Lowers the base URL too. The unsigned char parameter matters: std::tolower is undefined for
  // negative values.
  std::transform(url.begin(), url.end(), url.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return url;
}

void NetworkRequest::ShowLog() const {
  NetworkLog::AddLine();
  NetworkLog::Add("Request");
  NetworkLog::AddLine();
  NetworkLog::Format("URL: {0}", Url());
  for (const auto& [name, value] : headers_) NetworkLog::Format("{0}: {1}", name, detail::MaskHeaderValue(name, value));
  NetworkLog::AddLine();
}

}  // namespace KQ::Network
