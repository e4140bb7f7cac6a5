// NetworkActivity: the session rules of Initialize and Update.
#include "framework/network/network_activity.h"

namespace KQ::Network {

void NetworkActivity::Initialize(std::string sharedKey) {
  sessionId_.clear();
  timeStamp_ = 0;
  sharedKey_ = std::move(sharedKey);
  subject_.OnNext(this);
}

engine::Result<void> NetworkActivity::Update(std::string_view sharedKey, std::string_view sessionId,
                                             int64_t timeStamp) {
  if (!IsUsableSessionId(sessionId))
    return engine::Error{"the session id from the server holds a line break or NUL and is refused"};
  timeStamp_ = timeStamp;
  if (!sharedKey.empty()) sharedKey_ = std::string(sharedKey);
  if (!sessionId.empty()) sessionId_ = std::string(sessionId);
  subject_.OnNext(this);
  return engine::Ok();
}

bool NetworkActivity::IsUsableSessionId(std::string_view sessionId) {
  return sessionId.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

}  // namespace KQ::Network
