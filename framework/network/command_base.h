// The base of every server API command: its name, and the response bodies every command shares.
// The request side and the callbacks are added by the request manager's commands.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>

#include "framework/network/decoded_data.h"
#include "framework/save/save_field.h"

namespace KQ::Network {

/// One server API call. Main thread only.
class CommandBase {
 public:
  /// The "data" fields every response carries. A secret travels in SharedKey and Pwd: never log them.
  class ResponseDataBase {
   public:
    static constexpr auto Fields() {
      return std::tuple{Field("sessionid", &ResponseDataBase::sessionid_),
                        Field("shared_key", &ResponseDataBase::sharedKey_), Field("uid", &ResponseDataBase::uid_),
                        Field("pwd", &ResponseDataBase::pwd_), Field("url_update", &ResponseDataBase::urlUpdate_)};
    }
    virtual ~ResponseDataBase() = default;
    const std::string& Sessionid() const { return sessionid_; }
    const std::string& SharedKey() const { return sharedKey_; }
    const std::string& Uid() const { return uid_; }
    const std::string& Pwd() const { return pwd_; }
    const std::string& UrlUpdate() const { return urlUpdate_; }

   protected:
    std::string sessionid_;
    std::string sharedKey_;
    std::string uid_;
    std::string pwd_;
    std::string urlUpdate_;
  };

  /// The fields every response body carries; a concrete body adds "data" after them.
  class ResponseBodyBase {
   public:
    static constexpr auto Fields() {
      return std::tuple{Field("timestamp", &ResponseBodyBase::timestamp_),
                        Field("message", &ResponseBodyBase::message_)};
    }
    virtual ~ResponseBodyBase() = default;
    int64_t Timestamp() const { return timestamp_; }
    const std::string& Message() const { return message_; }
    /// The body's "data"; all fields empty when the response had none. Never null.
    virtual const ResponseDataBase* Data() const = 0;

   protected:
    int64_t timestamp_ = 0;
    std::string message_;
  };

  virtual ~CommandBase() = default;

  /// URL path of the call, without leading or trailing "/" ("gate/open").
  virtual std::string ApiName() const = 0;
  /// Takes the decoded response: each command asks `data` for its own response body type.
  virtual void SetResponseBody(const IDecodedData& data) = 0;
  /// The decoded response body; null until a response was decoded.
  const ResponseBodyBase* ResponseBase() const { return responseBase_.get(); }

 protected:
  void SetResponseBase(std::shared_ptr<ResponseBodyBase> body) { responseBase_ = std::move(body); }

 private:
  std::shared_ptr<ResponseBodyBase> responseBase_;
};

}  // namespace KQ::Network
