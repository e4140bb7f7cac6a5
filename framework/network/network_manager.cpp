// NetworkManager: the queue, the attempts and their outcome.
#include "framework/network/network_manager.h"

#include <cmath>
#include <ctime>
#include <optional>

#include "engine/core/engine_reset.h"
#include "engine/core/log.h"
#include "engine/data/guid.h"
#include "engine/net/http_client.h"
#include "engine/runtime/application_hooks.h"
#include "engine/rx/object_streams.h"
#include "framework/core/plugin_manager.h"
#include "framework/network/client_pipeline.h"
#include "framework/network/network_error_handler.h"
#include "framework/network/network_log.h"
#include "framework/network/network_response.h"

namespace KQ::Network {
namespace {

// The manager's process-wide state, in one place; the engine reset starts it afresh.
struct ManagerState {
  DelegateEvent<> initializedEvent;
  DelegateEvent<int64_t> timeEvent;
  // In sending order. The command being sent stays at the front until it is released.
  std::vector<std::shared_ptr<CommandBase>> commandList;
  std::shared_ptr<const NetworkConfig> config;
  // Keeps a configuration that cannot be loaded from being logged on each Config() call.
  bool configMissingLogged = false;
  std::optional<std::string> clientVersion;
  std::string baseApiUrl;
  // True from Execute until the command is released, so also during retries and while an error
  // handler is still deciding. Tick starts no command meanwhile.
  bool isConnection = false;
  // Unlike isConnection, this turns false as soon as a failure goes to the error handlers, and it
  // stays true between two queued commands when the first succeeds.
  bool isLoading = false;
};

void AddNoopTimeHandler(ManagerState& state) {
  // TimeEvent starts with one handler that does nothing, so it is never empty.
  state.timeEvent.Add(std::make_shared<const NetworkManager::TimeDelegate>([](int64_t) {}));
}

ManagerState& State() {
  static ManagerState state;
  // A second static, so the handler is added exactly once, right after the state is built on first
  // use.
  static const bool kWithNoop = (AddNoopTimeHandler(state), true);
  (void)kWithNoop;
  return state;
}

[[maybe_unused]] const bool kRegistered = [] {
  // Empties the state in place instead of replacing it, so references handed out by
  // InitializedEvent() or CommandList() stay valid. Clearing timeEvent also removes the no-op
  // handler, which is why it is added again.
  engine::EngineReset::Register("KQ.Network.NetworkManager", [] {
    ManagerState& s = State();
    s.initializedEvent.Clear();
    s.timeEvent.Clear();
    AddNoopTimeHandler(s);
    s.commandList.clear();
    s.config.reset();
    s.configMissingLogged = false;
    s.clientVersion.reset();
    s.baseApiUrl.clear();
    s.isConnection = false;
    s.isLoading = false;
  });
  return true;
}();

// A caller's callback must not stop the queue: what it throws is logged and dropped.
template <class F>
void Guarded(std::string_view what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    engine::Log::Error("KQ.Network.NetworkManager: " + std::string(what) + " threw: " + e.what());
  } catch (...) {
    engine::Log::Error("KQ.Network.NetworkManager: " + std::string(what) + " threw");
  }
}

void InvokeTimeEvent(int64_t serverTime) {
  // Runs over a snapshot, so a handler may add or remove handlers. Each call is guarded on its
  // own, so one that throws does not keep the time from the others.
  for (const auto& handler : State().timeEvent.Snapshot())
    Guarded("a TimeEvent handler", [&] { (*handler)(serverTime); });
}

// The data of a response without "data": every field empty.
class EmptyData final : public CommandBase::ResponseDataBase {};

}  // namespace

DelegateEvent<>& NetworkManager::InitializedEvent() { return State().initializedEvent; }
DelegateEvent<int64_t>& NetworkManager::TimeEvent() { return State().timeEvent; }

// Loads on first use and keeps the result. A failed load is tried again on the next call and
// returns null, so callers must check; only the first failure is logged. After SetConfig(nullptr)
// the next call loads again.
std::shared_ptr<const NetworkConfig> NetworkManager::Config() {
  ManagerState& s = State();
  if (!s.config) {
    auto loaded = NetworkConfig::Load();
    if (loaded) {
      s.config = *loaded;
    } else if (!s.configMissingLogged) {
      s.configMissingLogged = true;
      engine::Log::Error("KQ.Network.NetworkManager: " + loaded.GetError().message);
    }
  }
  return s.config;
}

void NetworkManager::SetConfig(std::shared_ptr<const NetworkConfig> config) { State().config = std::move(config); }

const NetworkSaveData& NetworkManager::SaveData() {
  // Stands in while there is no manager, so the returned reference is valid either way.
  static const NetworkSaveData kNone;
  NetworkManager* self = Instance();
  return self ? self->saveData_ : kNone;
}

const std::string& NetworkManager::ClientVersion() {
  ManagerState& s = State();
  if (!s.clientVersion) s.clientVersion = PluginManager::GetBundleVersion();
  return *s.clientVersion;
}

std::string NetworkManager::ActionTime() { return ActionTimeOf(std::chrono::system_clock::now()); }

std::string NetworkManager::ActionTimeOf(std::chrono::system_clock::time_point when) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  localtime_r(&seconds, &local);
  // The remainder is negative for times before 1970; adding 1000 below brings it back into 0 to
  // 999.
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count() % 1000;
  const long offset = local.tm_gmtoff;
  const long offsetMinutes = (offset < 0 ? -offset : offset) / 60;
  char text[64];
  // The milliseconds follow the offset directly, without a separator. At UTC+9 (offset 32400 s, so
  // 540 minutes), 5 March 2024 14:07:09.042 gives "20240305t140709+09:00042". The sign is written
  // separately because the offset minutes are made absolute first.
  std::snprintf(text, sizeof text, "%04d%02d%02dt%02d%02d%02d%c%02ld:%02ld%03d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, offset < 0 ? '-' : '+', offsetMinutes / 60,
                offsetMinutes % 60, static_cast<int>(millis < 0 ? millis + 1000 : millis));
  return text;
}

const std::string& NetworkManager::BaseApiUrl() { return State().baseApiUrl; }
void NetworkManager::SetBaseApiUrl(std::string url) { State().baseApiUrl = std::move(url); }
bool NetworkManager::IsConnection() { return State().isConnection; }
bool NetworkManager::IsLoading() { return State().isLoading; }
const std::vector<std::shared_ptr<CommandBase>>& NetworkManager::CommandList() { return State().commandList; }

void NetworkManager::RegisterOnLoaded() {
  engine::ApplicationHooks::OnLoaded("KQ.Network.NetworkManager", [] { OnInitializeLoad(); });
}

void NetworkManager::OnInitializeLoad() {
  NetworkManager* self = CreateInstance();
  // Makes repeated calls harmless: a second one would otherwise rebuild the activity and lose the
  // session.
  if (self->started_) return;
  self->OnInitialize();
  self->OnStart();
}

RequestEncoderPtr<CommandBase::RequestBodyBase> NetworkManager::BuildEncoder(const std::string& sharedKey) {
  return ClientPipeline::BuildEncoder<CommandBase::RequestBodyBase>(sharedKey);
}

ResponseDecoderPtr NetworkManager::BuildDecoder(const NetworkActivity& activity) {
  return ClientPipeline::BuildDecoder(activity);
}

// Returns to the initial key, creating and starting the manager first if needed. The manager owns
// the returned activity, and Reset replaces it, so don't keep the pointer beyond that.
NetworkActivity* NetworkManager::RefreshActivity() {
  if (Instance() == nullptr) OnInitializeLoad();
  NetworkManager* self = Instance();
  self->activity_->Initialize(self->initialSharedKey_);
  return self->activity_.get();
}

void NetworkManager::LogOut() {
  NetworkManager* self = Instance();
  if (self == nullptr || !self->activity_) return;
  // Queued commands are dropped without any callback. The activity is then reinitialized in place,
  // because the encoder and decoder were built on this very object. The save data, and so the
  // UUID, stays.
  self->ReleaseCommands();
  self->activity_->Initialize(self->initialSharedKey_);
  auto config = Config();
  auto url = config ? config->InitialApiUrl() : engine::Result<std::string>(engine::Error{"no configuration"});
  SetBaseApiUrl(url ? *url : std::string());
}

void NetworkManager::Reset() {
  // Must come before OnInitialize, which loads the save data again and makes a new UUID if the
  // loaded one is empty.
  NetworkSaveData().Delete();
  NetworkManager* self = Instance();
  if (self == nullptr || !self->started_) return;
  self->ReleaseCommands();
  self->OnInitialize();
}

void NetworkManager::Request(std::shared_ptr<CommandBase> command) {
  if (!command) return;
  auto config = Config();
  // Offline, the command counts as succeeded at once: its callback runs inside this call, the time
  // handlers get 0 and nothing is queued. Otherwise the command is only queued here, and a later
  // Tick sends it.
  if (config && !config->IsConnectServer()) {
    if (command->SucceededEvent()) Guarded("a success callback", [&] { command->SucceededEvent()(); });
    InvokeTimeEvent(0);
    return;
  }
  State().commandList.push_back(std::move(command));
}

void NetworkManager::OnInitialize() {
  saveData_ = NetworkSaveData::Load();
  if (saveData_.UUID().empty()) {
    // Saved at once, so the same id is found at the next start.
    saveData_.SetUUID(engine::NewGuidV4());
    saveData_.Save();
  }
  auto config = Config();
  initialSharedKey_.clear();
  std::string baseUrl;
  // The default stands unless the configuration gives a finite, positive value; 0, a negative
  // number, NaN and infinity all leave it in place.
  timeoutSeconds_ = kDefaultTimeoutSeconds;
  if (config) {
    config->Initialize();
    auto key = config->InitialSharedKey();
    auto url = config->InitialApiUrl();
    if (key) initialSharedKey_ = *key;
    if (url) baseUrl = *url;
    // A client that never connects needs neither; one that does is told once why it cannot.
    if (config->IsConnectServer()) {
      if (!key) engine::Log::Error("KQ.Network.NetworkManager: " + key.GetError().message);
      if (!url) engine::Log::Error("KQ.Network.NetworkManager: " + url.GetError().message);
    }
    const float configured = config->TimeoutSeconds();
    if (std::isfinite(configured) && configured > 0.0f) {
      timeoutSeconds_ = configured;
    } else if (config->IsConnectServer()) {
      engine::Log::Error("KQ.Network.Config: timeoutSeconds must be positive; using " +
                         std::to_string(static_cast<int>(kDefaultTimeoutSeconds)) + " s");
    }
  }
  // Both were built on the old activity, so they are dropped before it is replaced and then built
  // again on the new one.
  networkRequestEncoder_.reset();
  networkResponseDecoder_.reset();
  activity_ = std::make_unique<NetworkActivity>(initialSharedKey_);
  networkRequestEncoder_ = std::make_shared<RequestEncoderWithNetworkActivity<CommandBase::RequestBodyBase>>(
      *activity_, [](const std::string& key) { return BuildEncoder(key); });
  networkResponseDecoder_ = BuildDecoder(*activity_);
  SetBaseApiUrl(baseUrl);
}

void NetworkManager::OnStart() {
  if (started_) return;
  started_ = true;
  // The callback holds a bare this, so the subscription is tied to this object's lifetime.
  engine::rx::UpdateAsObservable(*this).Subscribe([this] { Tick(); }).AddTo(*this);
}

void NetworkManager::OnDestroy() {
  SingletonComponent<NetworkManager>::OnDestroy();
  AbortAttempt();
}

void NetworkManager::Tick() {
  ManagerState& s = State();
  // One command at a time: the next one starts only after the current one has been released.
  if (!s.isConnection && !s.commandList.empty()) Execute();
  if (s.initializedEvent.HasHandlers()) {
    for (const auto& handler : s.initializedEvent.Take()) Guarded("a queued play", [&] { (*handler)(); });
  }
  // After the two steps above, so the next command goes out in a frame after a release.
  WatchAttempt();
}

void NetworkManager::Execute() {
  ManagerState& s = State();
  currentCommand_ = s.commandList.front();
  NetworkLog::Start(*currentCommand_);
  NetworkLog::Format("UUID: {0}", saveData_.UUID());
  s.isConnection = true;
  s.isLoading = true;
  retryCount_ = 0;
  // Tells two sends of the same command object apart, which the pointer alone cannot do; the
  // actions made in Error compare it.
  ++sendSerial_;
  // Built once per command, so a retry sends this same request again. An exception it holds goes
  // straight to Error, without a transfer.
  request_ = std::make_unique<NetworkRequest>(currentCommand_, *networkRequestEncoder_);
  if (request_->Exception())
    Error(*request_->Exception());
  else
    Connect();
}

void NetworkManager::Connect() {
  AbortAttempt();
  engine::HttpRequest http;
  http.url = request_->Url();
  http.method = "POST";
  for (const auto& [name, value] : request_->Headers()) http.headers.push_back({name, value});
  http.body = request_->Body();
  // With a timeout of 10 s the limit is 10000 ms and the transport gets 15 s, so WatchAttempt
  // gives up first.
  const auto limit = std::chrono::milliseconds(static_cast<int64_t>(timeoutSeconds_ * 1000.0));
  // The transport's own limits stay behind ours, so an attempt that runs out ends as Timeout.
  http.totalTimeout = limit + std::chrono::seconds(5);
  http.connectTimeout = std::min<std::chrono::milliseconds>(http.connectTimeout, http.totalTimeout);
  http.stallTimeout = std::chrono::milliseconds(0);
  attemptStart_ = std::chrono::steady_clock::now();
  transfer_ = engine::HttpClient::Send(std::move(http));
}

void NetworkManager::WatchAttempt() {
  if (!transfer_) return;
  if (transfer_->IsDone()) {
    // Taken out of the member before Delivered runs, because a retry in there stores a new
    // transfer that a later reset would destroy.
    const auto done = std::move(transfer_);
    transfer_.reset();
    NetworkLog::Format("Finished: {0}", NetworkRequest::FullTypeName);
    Delivered(done->Response());
    return;
  }
  // Real time, not frame time: the exchange runs on the wire, whatever the frame rate.
  const auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - attemptStart_).count();
  // Checked after IsDone, so an answer that is already there counts even if the frame came late.
  if (elapsed < timeoutSeconds_) return;
  AbortAttempt();
  NetworkLog::Format("Finished: {0}", NetworkRequest::FullTypeName);
  Error(NetworkException(ClientErrorType::Timeout));
}

void NetworkManager::Delivered(const engine::HttpResponse& response) {
  if (response.IsAborted() || !currentCommand_) return;
  TransportResponse transport;
  transport.statusCode = response.status;
  transport.error = response.error;
  transport.body = response.body;
  // For other outcomes the headers stay without a value, which differs from an answer with no
  // headers.
  if (response.outcome == engine::HttpOutcome::Answered) {
    transport.headers.emplace();
    for (const auto& header : response.headers) transport.headers->AddReceived(header.name, header.value);
  }
  std::optional<NetworkException> error;
  try {
    NetworkResponse checked(transport, *currentCommand_, *networkResponseDecoder_,
                            SessionReset{initialSharedKey_, [this] { activity_->Initialize(initialSharedKey_); }});
    // Copied out because checked ends with this block.
    error = checked.Exception();
  } catch (const NetworkException& e) {
    error = e;
  } catch (const std::exception&) {
    error = NetworkException(ClientErrorType::Unknown);
  }
  if (!error) {
    Succeeded();
  } else if (error->GetClientErrorType() == ClientErrorType::DisagreementResourceVersion &&
             currentCommand_->ResourceVersionEvent()) {
    // Keeps the command alive if the callback releases it. This path releases nothing itself: the
    // command stays current and the queue waits until, for example, LogOut or Reset clears it.
    const auto cmd = currentCommand_;
    Guarded("a resource-version callback", [&] { cmd->ResourceVersionEvent()(*error); });
  } else {
    Error(*error);
  }
}

void NetworkManager::Succeeded() {
  const auto cmd = currentCommand_;
  static const EmptyData kEmpty;
  const CommandBase::ResponseBodyBase* body = cmd->ResponseBase();
  // A missing body or missing data falls back to empty fields, so the steps below need no null
  // checks; without a body the time is 0.
  const CommandBase::ResponseDataBase* data = body ? body->Data() : &kEmpty;
  if (data == nullptr) data = &kEmpty;
  const int64_t timeStamp = body ? body->Timestamp() : 0;
  if (!activity_->Update(data->SharedKey(), data->Sessionid(), timeStamp)) {
    // A session id that cannot travel in a header: the answer is unusable.
    Error(NetworkException(ClientErrorType::Unknown));
    return;
  }
  // Stored only as a pair, so an answer with just one of them leaves the saved login untouched.
  if (!data->Uid().empty() && !data->Pwd().empty()) {
    saveData_.SetUserId(data->Uid());
    saveData_.SetPassword(data->Pwd());
    saveData_.Save();
  }
  InvokeTimeEvent(timeStamp);
  // Released before the success callback, so the callback may queue commands or log out. The local
  // cmd keeps the command alive after it leaves the list.
  ReleaseCommand(cmd);
  if (cmd->SucceededEvent()) Guarded("a success callback", [&] { cmd->SucceededEvent()(); });
  // Checked after the callback, which may have queued another command; loading then goes on
  // without a gap.
  if (State().commandList.empty()) State().isLoading = false;
}

void NetworkManager::Error(const NetworkException& exception) {
  if (exception.GetErrorLevel() == ErrorLevel::Warning) {
    // Counts retries, not sends: with a RetryCount of 3, n is 0, 1 and 2 for the retries and the
    // fourth failure goes on to the handlers, after four sends.
    const int n = retryCount_++;
    auto config = Config();
    if (config && n < config->RetryCount()) {
      Connect();
      return;
    }
  }
  State().isLoading = false;
  // The actions belong to this failure only: they act once, and only while its send is still
  // the current one, so a late or repeated call cannot release a later command.
  const auto cmd = currentCommand_;
  const uint64_t serial = sendSerial_;
  // Shared by both actions and all their copies, so calling either one uses up the other.
  auto used = std::make_shared<bool>(false);
  // Looks the manager up at call time instead of capturing this, because a handler may answer
  // after the manager is gone.
  auto stillCurrent = [cmd, serial]() -> NetworkManager* {
    NetworkManager* self = Instance();
    return self != nullptr && self->currentCommand_ == cmd && self->sendSerial_ == serial ? self : nullptr;
  };
  auto nextStep = [stillCurrent, used, cmd, exception] {
    if (*used) return;
    NetworkManager* self = stillCurrent();
    if (self == nullptr) return;
    *used = true;
    // Released first, so the error callback finds the queue free and may request again.
    self->ReleaseCommand(cmd);
    if (cmd->ErrorEvent()) Guarded("an error callback", [&] { cmd->ErrorEvent()(exception); });
  };
  auto interrupt = [stillCurrent, used] {
    if (*used) return;
    if (stillCurrent() == nullptr) return;
    *used = true;
    // A snapshot: a critical callback may play, release or log out.
    const auto snapshot = State().commandList;
    for (const auto& queued : snapshot)
      if (queued->CriticalEvent()) Guarded("a critical callback", [&] { queued->CriticalEvent()(); });
    // Comes last and clears the whole queue, including commands the critical callbacks have just
    // added.
    LogOut();
  };
  try {
    NetworkErrorHandler::Analyze(cmd.get(), exception, nextStep, interrupt);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("KQ.Network.NetworkManager: an error handler threw: ") + e.what());
    // Keeps the queue from hanging on a handler that threw; does nothing if the handler had
    // already called one of the actions.
    nextStep();
  } catch (...) {
    engine::Log::Error("KQ.Network.NetworkManager: an error handler threw");
    nextStep();
  }
}

// Takes a reference, so callers pass their own copy: given currentCommand_ itself, cmd would
// become null here. A command no longer in the list is fine. isLoading is left to the caller.
void NetworkManager::ReleaseCommand(const std::shared_ptr<CommandBase>& cmd) {
  ManagerState& s = State();
  if (auto it = std::find(s.commandList.begin(), s.commandList.end(), cmd); it != s.commandList.end())
    s.commandList.erase(it);
  currentCommand_ = nullptr;
  s.isConnection = false;
}

void NetworkManager::ReleaseCommands() {
  AbortAttempt();
  ManagerState& s = State();
  s.commandList.clear();
  currentCommand_ = nullptr;
  s.isConnection = false;
  s.isLoading = false;
}

void NetworkManager::AbortAttempt() {
  // Cancelled, the transfer delivers nothing: a late answer cannot reach a later attempt.
  if (transfer_) transfer_->Cancel();
  transfer_.reset();
}

}  // namespace KQ::Network
