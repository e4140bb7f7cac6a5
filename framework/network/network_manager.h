// The request manager of the server client: a queue of commands sent one at a time as HTTP
// POST, warning-level failures retried with the same bytes, the session and the account kept up
// to date, the outcome reported through each command's callbacks.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/singleton_component.h"
#include "framework/network/command_base.h"
#include "framework/network/network_activity.h"
#include "framework/network/network_config.h"
#include "framework/network/network_request.h"
#include "framework/network/network_save_data.h"
#include "framework/network/request_encoder.h"
#include "framework/network/response_decoder.h"

namespace engine {
class HttpTransfer;
struct HttpResponse;
}  // namespace engine

namespace KQ::Network {

/// A static event: Add and Remove replace the handler list by compare-and-swap and are safe from
/// any thread; Take and Invoke run on the main thread over the list as it was.
template <class... Args>
class DelegateEvent {
 public:
  using Handler = std::shared_ptr<const std::function<void(Args...)>>;
  void Add(Handler handler) {
    Replace([&](std::vector<Handler>& list) { list.push_back(handler); });
  }
  /// Removes one entry of this handler object (by identity).
  void Remove(const Handler& handler) {
    Replace([&](std::vector<Handler>& list) {
      if (auto it = std::find(list.begin(), list.end(), handler); it != list.end()) list.erase(it);
    });
  }
  bool HasHandlers() const { return !handlers_.load()->empty(); }
  /// Empties the list and returns what it held.
  std::vector<Handler> Take() { return *handlers_.exchange(std::make_shared<const std::vector<Handler>>()); }
  std::vector<Handler> Snapshot() const { return *handlers_.load(); }
  void Clear() { Take(); }

 private:
  template <class Change>
  void Replace(Change change) {
    auto old = handlers_.load();
    for (;;) {
      auto next = std::make_shared<std::vector<Handler>>(*old);
      change(*next);
      if (handlers_.compare_exchange_weak(old, std::shared_ptr<const std::vector<Handler>>(std::move(next)))) return;
    }
  }
  std::atomic<std::shared_ptr<const std::vector<Handler>>> handlers_{std::make_shared<const std::vector<Handler>>()};
};

/// The request manager; one component that lives for the whole run. Its per-frame loop sends the
/// queue's head when idle, then queues the commands played since the last frame, then watches the
/// attempt in flight (answer or time-out). Main thread only, except the two events' Add/Remove.
class NetworkManager : public SingletonComponent<NetworkManager> {
 public:
  using InitializeDelegate = std::function<void()>;
  using TimeDelegate = std::function<void(int64_t serverTime)>;

  /// Used when the configuration's timeoutSeconds is 0 or less (or not a number).
  static constexpr float kDefaultTimeoutSeconds = 10.0f;

  /// Pending plays: each handler queues one command; emptied when fired.
  static DelegateEvent<>& InitializedEvent();
  /// The server time stamp after every success (0 for an offline success).
  static DelegateEvent<int64_t>& TimeEvent();

  /// The configuration: set by SetConfig, else the asset loaded on first use (null when missing,
  /// with one error line).
  static std::shared_ptr<const NetworkConfig> Config();
  /// Replaces the configuration (tools, tests); takes effect at the next OnInitialize.
  static void SetConfig(std::shared_ptr<const NetworkConfig> config);
  /// The account record of the instance (an empty record when there is none).
  static const NetworkSaveData& SaveData();
  static bool IsEntry() { return SaveData().IsEntry(); }
  /// The application's version name, read once.
  static const std::string& ClientVersion();
  /// Local time as "yyyyMMdd't'HHmmsszzzfff", e.g. 20240131t235958+09:00042.
  static std::string ActionTime();
  /// ActionTime's format for one moment (local time).
  static std::string ActionTimeOf(std::chrono::system_clock::time_point when);
  static const std::string& BaseApiUrl();
  static void SetBaseApiUrl(std::string url);
  /// A command is being sent.
  static bool IsConnection();
  /// The client is busy with the queue.
  static bool IsLoading();
  /// The queue; its head is the command being sent until it is released.
  static const std::vector<std::shared_ptr<CommandBase>>& CommandList();

  /// Registers OnInitializeLoad with the application's loaded hooks.
  static void RegisterOnLoaded();
  /// Makes the instance and starts it (once; later calls keep it).
  static void OnInitializeLoad();
  static RequestEncoderPtr<CommandBase::RequestBodyBase> BuildEncoder(const std::string& sharedKey);
  static ResponseDecoderPtr BuildDecoder(const NetworkActivity& activity);
  /// Back to the initial key without a session; makes the instance first when there is none.
  static NetworkActivity* RefreshActivity();
  /// Drops the queue (an attempt in flight is aborted), back to the initial key and base URL.
  /// Nothing without an instance.
  static void LogOut();
  /// Deletes the stored account record; with an instance also drops the queue and starts it
  /// afresh (new device id, session, encoder and decoder).
  static void Reset();
  /// Queues `command`; when the configuration does not connect, calls its success callback and
  /// then TimeEvent with 0 instead, without traffic.
  static void Request(std::shared_ptr<CommandBase> command);

  /// The session state; null before OnInitialize.
  NetworkActivity* Activity() const { return activity_.get(); }
  /// The seconds one attempt may take (the configuration's, or the default).
  double TimeoutSeconds() const { return timeoutSeconds_; }

  void OnInitialize();
  void OnStart();

 protected:
  void OnDestroy() override;

 private:
  void Tick();
  void Execute();
  void Connect();
  void WatchAttempt();
  void Delivered(const engine::HttpResponse& response);
  void Succeeded();
  void Error(const NetworkException& exception);
  void ReleaseCommand(const std::shared_ptr<CommandBase>& cmd);
  void ReleaseCommands();
  void AbortAttempt();

  std::shared_ptr<CommandBase> currentCommand_;
  std::unique_ptr<NetworkRequest> request_;
  NetworkSaveData saveData_;
  std::string initialSharedKey_;
  // The encoder watches the activity: it is declared after it, so it goes first.
  std::unique_ptr<NetworkActivity> activity_;
  std::shared_ptr<RequestEncoderWithNetworkActivity<CommandBase::RequestBodyBase>> networkRequestEncoder_;
  ResponseDecoderPtr networkResponseDecoder_;
  int retryCount_ = 0;
  double timeoutSeconds_ = kDefaultTimeoutSeconds;
  // Counts sends; a failure's handler actions act only while their send is still the current one.
  uint64_t sendSerial_ = 0;
  std::shared_ptr<engine::HttpTransfer> transfer_;
  std::chrono::steady_clock::time_point attemptStart_;
  bool started_ = false;
};

}  // namespace KQ::Network
