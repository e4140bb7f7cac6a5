// The base of every server API command: its name, its request and response bodies, and the
// callbacks of its caller; Play and the observable form hand it to the request manager.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/core/errors.h"
#include "engine/rx/observable.h"
#include "framework/network/decoded_data.h"
#include "framework/network/network_exception.h"
#include "framework/network/network_json.h"
#include "framework/save/save_field.h"

namespace KQ::Network {

/// A command's success callback.
using SucceededDelegate = std::function<void()>;
/// A command's failure callback.
using ErrorDelegate = std::function<void(const NetworkException& exception)>;
/// Called when the whole queue is aborted.
using CriticalDelegate = std::function<void()>;
/// Called when an answer reports a resource version the client does not have.
using ResourceVersionDelegate = std::function<void(const NetworkException& exception)>;

/// One server API call. Commands that are played must be owned by a std::shared_ptr (the queue
/// keeps them alive until released). Main thread only.
class CommandBase : public std::enable_shared_from_this<CommandBase> {
 public:
  /// "atime", "platform", "cver": stamped with the time of creation, this build's platform and
  /// its version.
  class ApiBase {
   public:
    ApiBase();
    virtual ~ApiBase() = default;
    static constexpr auto Fields() {
      return std::tuple{Field("atime", &ApiBase::atime), Field("platform", &ApiBase::platform),
                        Field("cver", &ApiBase::cver)};
    }
    std::string atime;
    int32_t platform = 0;
    std::string cver;
  };

  /// The "user" block; a command's own block may fill itself before each request.
  class UserBase {
   public:
    virtual ~UserBase() = default;
    static constexpr auto Fields() { return std::tuple{}; }
    virtual void SetRequired() {}
  };

  /// A request body: "api" then "user".
  class RequestBodyBase {
   public:
    virtual ~RequestBodyBase() = default;
    virtual std::shared_ptr<ApiBase> Api() const = 0;
    /// Accepts only the command's own api type; anything else is stored as null.
    virtual void SetApi(std::shared_ptr<ApiBase> api) = 0;
    virtual std::shared_ptr<UserBase> User() const = 0;
    /// Accepts only the command's own user type; anything else is stored as null.
    virtual void SetUser(std::shared_ptr<UserBase> user) = 0;
    /// A new api block (time of this request, current device id), then the user block's own step.
    virtual void SetRequired() = 0;
    /// Compact JSON, fields in order (a null block is written as null).
    virtual std::string ToJsonText() const = 0;
    /// Overwrites the fields `json` names and keeps the others; throws for JSON it rejects.
    virtual void ReadJsonText(std::string_view json) = 0;
  };

  /// The "data" fields every response carries. A secret travels in SharedKey, Sessionid and Pwd:
  /// never log them.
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

  CommandBase() = default;
  virtual ~CommandBase() = default;

  /// URL path of the call, without leading or trailing "/" ("gate/open").
  virtual std::string ApiName() const = 0;
  /// Takes the decoded response: each command asks `data` for its own response body type.
  virtual void SetResponseBody(const IDecodedData& data) = 0;
  /// The decoded response body; null until a response was decoded.
  const ResponseBodyBase* ResponseBase() const { return responseBase_.get(); }

  /// The request body; null for a command that sends none.
  RequestBodyBase* Request() const { return request_.get(); }
  /// Request().SetRequired(), then the request's JSON; empty without a request body.
  std::string RequestJson() const;
  /// Overwrites the fields of the request that `json` names; throws for JSON it rejects.
  void SetRequestJson(std::string_view json);

  const SucceededDelegate& SucceededEvent() const { return succeededEvent_; }
  void SetSucceededEvent(SucceededDelegate e) { succeededEvent_ = std::move(e); }
  const ErrorDelegate& ErrorEvent() const { return errorEvent_; }
  void SetErrorEvent(ErrorDelegate e) { errorEvent_ = std::move(e); }
  const CriticalDelegate& CriticalEvent() const { return criticalEvent_; }
  void SetCriticalEvent(CriticalDelegate e) { criticalEvent_ = std::move(e); }
  const ResourceVersionDelegate& ResourceVersionEvent() const { return resourceVersionEvent_; }
  void SetResourceVersionEvent(ResourceVersionDelegate e) { resourceVersionEvent_ = std::move(e); }

  /// Stores the callbacks (CriticalEvent: one that does nothing) and queues this command at the
  /// end of the current frame's manager loop; it is sent in a later frame. Playing twice queues
  /// twice. Throws std::bad_weak_ptr when this command is not owned by a std::shared_ptr.
  void Play(SucceededDelegate succeededEvent, ErrorDelegate errorEvent,
            ResourceVersionDelegate resourceVersionEvent = nullptr);

  /// The command as a stream: a subscription sets the callbacks and queues the command; success
  /// delivers the command and completes, failure delivers the NetworkException as the error, an
  /// aborted queue completes without a value. Disposing completes the observer at once (the
  /// queued command is still sent, its outcome dropped). While a subscription waits for its
  /// answer a second one is refused with engine::InvalidOperationError: the callbacks are one
  /// slot, and a second send would answer the first subscriber with nothing.
  template <class T>
  engine::rx::Observable<std::shared_ptr<T>> OnRequestAsObservable() {
    std::shared_ptr<T> self = std::dynamic_pointer_cast<T>(shared_from_this());
    if (!self) throw engine::InvalidCastError("the command is not of the asked type");
    return engine::rx::Observable<std::shared_ptr<T>>([self](engine::rx::ObserverPtr<std::shared_ptr<T>> observer) {
      if (self->observerPending_ && !*self->observerPending_) {
        observer->OnError(std::make_exception_ptr(
            engine::InvalidOperationError("the command already waits for an answer for another subscriber")));
        return engine::rx::Disposable::Empty();
      }
      // Shared by the callbacks and the disposal: whoever ends the observer first wins.
      auto ended = std::make_shared<bool>(false);
      self->observerPending_ = ended;
      // Weak: the command keeps this callback, which must not keep the command.
      std::weak_ptr<T> weak = self;
      self->SetSucceededEvent([weak, observer, ended] {
        if (*ended) return;
        *ended = true;
        observer->OnNext(weak.lock());
        observer->OnCompleted();
      });
      self->SetErrorEvent([observer, ended](const NetworkException& e) {
        if (*ended) return;
        *ended = true;
        observer->OnError(std::make_exception_ptr(e));
      });
      self->SetCriticalEvent([observer, ended] {
        if (*ended) return;
        *ended = true;
        observer->OnCompleted();
      });
      self->Queue();
      return engine::rx::Disposable::Create([observer, ended] {
        if (*ended) return;
        *ended = true;
        observer->OnCompleted();
      });
    });
  }

 protected:
  void SetResponseBase(std::shared_ptr<ResponseBodyBase> body) { responseBase_ = std::move(body); }
  void SetRequestBody(std::shared_ptr<RequestBodyBase> body) { request_ = std::move(body); }

 private:
  // Adds the handler that queues this command to the manager's InitializedEvent.
  void Queue();

  std::shared_ptr<RequestBodyBase> request_;
  std::shared_ptr<ResponseBodyBase> responseBase_;
  SucceededDelegate succeededEvent_;
  ErrorDelegate errorEvent_;
  CriticalDelegate criticalEvent_;
  ResourceVersionDelegate resourceVersionEvent_;
  // The "ended" flag of the subscription that waits for an answer, if any.
  std::shared_ptr<bool> observerPending_;
};

/// OnRequestAsObservable as a free function over the command's own type.
template <class T>
engine::rx::Observable<std::shared_ptr<T>> OnRequestAsObservable(const std::shared_ptr<T>& self) {
  return self->template OnRequestAsObservable<T>();
}

/// A request body of a command's own api and user types (nested records with Fields()).
template <class ApiData, class UserData>
class RequestBodyOf : public CommandBase::RequestBodyBase {
 public:
  RequestBodyOf() : user_(std::make_shared<UserData>()) {}
  explicit RequestBodyOf(std::shared_ptr<UserData> user) : user_(std::move(user)) {}

  std::shared_ptr<CommandBase::ApiBase> Api() const override { return api_; }
  void SetApi(std::shared_ptr<CommandBase::ApiBase> api) override { api_ = std::dynamic_pointer_cast<ApiData>(api); }
  std::shared_ptr<CommandBase::UserBase> User() const override { return user_; }
  void SetUser(std::shared_ptr<CommandBase::UserBase> user) override {
    user_ = std::dynamic_pointer_cast<UserData>(user);
  }
  const std::shared_ptr<ApiData>& ApiBlock() const { return api_; }
  const std::shared_ptr<UserData>& UserBlock() const { return user_; }

  void SetRequired() override {
    api_ = std::make_shared<ApiData>();
    if (user_) user_->SetRequired();
  }
  std::string ToJsonText() const override {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["api"] = api_ ? FieldsToJson(*api_) : nlohmann::ordered_json();
    out["user"] = user_ ? FieldsToJson(*user_) : nlohmann::ordered_json();
    return out.dump();
  }
  void ReadJsonText(std::string_view json) override {
    const auto in = nlohmann::ordered_json::parse(json.begin(), json.end());
    if (!in.is_object()) throw std::runtime_error("the JSON is not an object");
    if (auto it = in.find("api"); it != in.end() && it->is_object()) {
      if (!api_) api_ = std::make_shared<ApiData>();
      FieldsFromJson(*it, *api_);
    }
    if (auto it = in.find("user"); it != in.end() && it->is_object()) {
      if (!user_) user_ = std::make_shared<UserData>();
      FieldsFromJson(*it, *user_);
    }
  }

 private:
  std::shared_ptr<ApiData> api_;
  std::shared_ptr<UserData> user_;
};

/// A response body with "data" of a command's own type.
template <class BasicData>
class ResponseBodyOf : public CommandBase::ResponseBodyBase {
 public:
  static constexpr auto Fields() {
    return std::tuple_cat(ResponseBodyBase::Fields(), std::tuple{Field("data", &ResponseBodyOf::data)});
  }
  const CommandBase::ResponseDataBase* Data() const override { return &data; }
  BasicData data;
};

/// The common part of a concrete command: its request body type, its response body type, and
/// the typed views of the response.
template <class Self, class Body, class ResponseBody>
class Command : public CommandBase {
 public:
  void SetResponseBody(const IDecodedData& data) override { SetResponseBase(data.Get<ResponseBody>()); }
  /// The decoded response, or null.
  const ResponseBody* Response() const { return dynamic_cast<const ResponseBody*>(ResponseBase()); }
  /// The response's data, or null.
  const auto* ResponseData() const { return Response() ? &Response()->data : nullptr; }
  /// The typed request body.
  Body* RequestBody() const { return static_cast<Body*>(Request()); }
};

}  // namespace KQ::Network
