// NetworkLog: the list of per-command logs, in one place and cleared by the engine reset.
#include "framework/network/network_log.h"

#include "engine/core/engine_reset.h"
#include "framework/network/command_base.h"

namespace KQ::Network {
namespace {

struct LogState {
  std::vector<std::unique_ptr<KQDebug>> debugList;
  KQDebug* current = nullptr;
};

LogState& State() {
  static LogState state;
  return state;
}

[[maybe_unused]] const bool kRegistered = [] {
  engine::EngineReset::Register("KQ.Network.NetworkLog", [] { NetworkLog::Clear(); });
  return true;
}();

}  // namespace

void NetworkLog::Start(const CommandBase& command) {
  // Outside debug mode nothing would be written into it, and the list would only grow.
  if (!KQDebug::IsActiveLog()) return;
  auto log = std::make_unique<KQDebug>(command.ApiName(), false);
  State().current = log.get();
  State().debugList.push_back(std::move(log));
}

void NetworkLog::AddLine() {
  if (KQDebug* current = Current()) current->AddLine();
}

std::vector<std::string> NetworkLog::LogIndexes() {
  std::vector<std::string> names;
  for (const auto& log : State().debugList) names.push_back(log->LogName());
  return names;
}

std::string NetworkLog::Output() {
  std::string out;
  for (const auto& log : State().debugList) out += log->Output() + "\n";
  return out;
}

std::string NetworkLog::GetLog(std::string_view logName) {
  for (const auto& log : State().debugList)
    if (log->LogName() == logName) return log->LogString();
  return {};
}

void NetworkLog::Clear() {
  State().current = nullptr;
  State().debugList.clear();
}

void NetworkLog::WriteLogsToFile(const std::string&, bool) {}

KQDebug* NetworkLog::Current() { return State().current; }

}  // namespace KQ::Network
