// CommandBase: the api block's stamp, the request JSON, and the hand-over to the request manager.
#include "framework/network/command_base.h"

#include "framework/network/network_config.h"
#include "framework/network/network_manager.h"

namespace KQ::Network {

CommandBase::ApiBase::ApiBase()
    : atime(NetworkManager::ActionTime()),
      platform(static_cast<int32_t>(NetworkConfig::Platform())),
      cver(NetworkManager::ClientVersion()) {}

std::string CommandBase::RequestJson() const {
  if (!request_) return {};
  request_->SetRequired();
  return request_->ToJsonText();
}

void CommandBase::SetRequestJson(std::string_view json) {
  if (request_) request_->ReadJsonText(json);
}

void CommandBase::Play(SucceededDelegate succeededEvent, ErrorDelegate errorEvent,
                       ResourceVersionDelegate resourceVersionEvent) {
  // Checked first, so a command that cannot be queued changes nothing.
  std::shared_ptr<CommandBase> self = shared_from_this();
  succeededEvent_ = std::move(succeededEvent);
  errorEvent_ = std::move(errorEvent);
  resourceVersionEvent_ = std::move(resourceVersionEvent);
  static const CriticalDelegate kNothing = [] {};
  criticalEvent_ = kNothing;
  Queue();
}

void CommandBase::Queue() {
  std::shared_ptr<CommandBase> self = shared_from_this();
  NetworkManager::InitializedEvent().Add(
      std::make_shared<const NetworkManager::InitializeDelegate>([self] { NetworkManager::Request(self); }));
}

}  // namespace KQ::Network
