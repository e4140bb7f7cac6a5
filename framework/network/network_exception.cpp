// NetworkException: the level rules of client and server errors.
#include "framework/network/network_exception.h"

#include "framework/network/network_log.h"

namespace KQ::Network {

// Gives a failure its level, kind and id, either from the kind of a client failure or from the
// number of a server error. Only the client route writes to the network log; the server route goes
// through Initialize, which can also be called on an existing error.
NetworkException::NetworkException(ClientErrorType errorType)
    : errorLevel_(errorType == ClientErrorType::Timeout || errorType == ClientErrorType::Transport
                      ? ErrorLevel::Warning
                      : ErrorLevel::Critical),
      clientErrorType_(errorType),
      errorId_(static_cast<int32_t>(errorType)) {
  NetworkLog::Error(EnumName(errorType));
}

NetworkException::NetworkException(int32_t serverErrorId) : clientErrorType_(ClientErrorType::None) {
  Initialize(serverErrorId);
}

void NetworkException::Initialize(int32_t errorId) {
  errorId_ = errorId;
  // Integer division truncates toward zero, as the level rule wants (-15000 gives -1).
  errorLevel_ = static_cast<ErrorLevel>(errorId / 10000);
  // Small codes divide to 0, which would read as None: 500 becomes Critical and Unknown here,
  // while 25000 keeps level 2.
  if (errorId >= -9999 && errorId <= 9999) {
    errorLevel_ = ErrorLevel::Critical;
    clientErrorType_ = ClientErrorType::Unknown;
  }
}

const char* NetworkException::what() const noexcept {
  try {
    // Rebuilt on each call, so the returned pointer holds only until the next one.
    what_ = "NetworkException: " + EnumName(clientErrorType_) + ", level " + EnumName(errorLevel_) + ", id " +
            std::to_string(errorId_);
    if (!message_.empty()) what_ += ": " + message_;
    return what_.c_str();
  } catch (...) {
    return "NetworkException";
  }
}

}  // namespace KQ::Network
