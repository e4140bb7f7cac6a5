// The live session of the server client: shared key, session id and server time stamp, published
// after every change so the request encoder can follow it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/result.h"
#include "engine/rx/subject.h"

namespace KQ::Network {

/// Owned by the request manager, watched by the encoder and read by the decoder. Publications
/// run the subscribers synchronously inside Initialize and Update. Not copyable: subscribers
/// receive this object's address. Main thread only.
class NetworkActivity {
 public:
  /// SessionId empty, TimeStamp 0; publishes nothing. The key is a secret: never log it.
  explicit NetworkActivity(std::string sharedKey) : sharedKey_(std::move(sharedKey)) {}
  NetworkActivity(const NetworkActivity&) = delete;
  NetworkActivity& operator=(const NetworkActivity&) = delete;

  /// Key of the encryption and of both signatures. A secret: never log it.
  const std::string& SharedKey() const { return sharedKey_; }
  /// Sent as "sid" once known; empty before.
  const std::string& SessionId() const { return sessionId_; }
  /// Server time stamp of the last successful response; 0 before.
  int64_t TimeStamp() const { return timeStamp_; }

  /// Back to `sharedKey` without a session (log-out, broken shared key); then publishes.
  void Initialize(std::string sharedKey);
  /// After a successful response: the time stamp always; key and session id only when non-empty.
  /// A session id holding CR, LF or NUL could split the "sid" header: it is refused, nothing
  /// changes, nothing is published and the error says why.
  engine::Result<void> Update(std::string_view sharedKey, std::string_view sessionId, int64_t timeStamp);

  /// Later publications of this activity (the current state is not replayed).
  engine::rx::Disposable Subscribe(std::function<void(const NetworkActivity*)> onNext) const {
    return subject_.Subscribe(std::move(onNext));
  }
  /// The publications as a stream.
  engine::rx::Observable<const NetworkActivity*> AsObservable() const { return subject_.AsObservable(); }

  /// True when `sessionId` can travel in a header (no CR, LF or NUL).
  static bool IsUsableSessionId(std::string_view sessionId);

 private:
  std::string sharedKey_;
  std::string sessionId_;
  int64_t timeStamp_ = 0;
  engine::rx::Subject<const NetworkActivity*> subject_;
};

}  // namespace KQ::Network
