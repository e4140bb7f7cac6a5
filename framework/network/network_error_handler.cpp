// NetworkErrorHandler: copy-on-write handler lists and the level dispatch.
#include "framework/network/network_error_handler.h"

#include <array>

#include "engine/core/engine_reset.h"

namespace KQ::Network {
namespace {

// Index 0 is Warning … 8 AccountNotFound.
std::array<ErrorHandlerEvent, 9>& Events() {
  static std::array<ErrorHandlerEvent, 9> events;
  return events;
}

[[maybe_unused]] const bool kRegistered = [] {
  engine::EngineReset::Register("KQ.Network.NetworkErrorHandler", [] {
    for (ErrorHandlerEvent& event : Events()) event.Clear();
  });
  return true;
}();

}  // namespace

template <class Change>
void ErrorHandlerEvent::Replace(Change change) {
  std::shared_ptr<const List> seen = handlers_.load();
  for (;;) {
    auto next = std::make_shared<List>(*seen);
    change(*next);
    if (handlers_.compare_exchange_weak(seen, std::shared_ptr<const List>(std::move(next)))) return;
  }
}

void ErrorHandlerEvent::Add(Handler handler) {
  if (!handler) return;
  Replace([&](List& list) { list.push_back(handler); });
}

void ErrorHandlerEvent::Remove(const Handler& handler) {
  Replace([&](List& list) {
    for (auto it = list.begin(); it != list.end(); ++it) {
      if (*it == handler) {
        list.erase(it);
        return;
      }
    }
  });
}

void ErrorHandlerEvent::Clear() { handlers_.store(std::make_shared<const List>()); }

bool ErrorHandlerEvent::HasHandlers() const { return !handlers_.load()->empty(); }

void ErrorHandlerEvent::Invoke(CommandBase* command, const NetworkException& exception,
                               const std::function<void()>& nextStepEvent,
                               const std::function<void()>& interruptEvent) const {
  const std::shared_ptr<const List> list = handlers_.load();
  for (const Handler& handler : *list) (*handler)(command, exception, nextStepEvent, interruptEvent);
}

ErrorHandlerEvent& NetworkErrorHandler::WarningHandler() { return Events()[0]; }
ErrorHandlerEvent& NetworkErrorHandler::CriticalHandler() { return Events()[1]; }
ErrorHandlerEvent& NetworkErrorHandler::OthersHandler() { return Events()[2]; }
ErrorHandlerEvent& NetworkErrorHandler::ClientUpdateHandler() { return Events()[3]; }
ErrorHandlerEvent& NetworkErrorHandler::MaintenanceHandler() { return Events()[4]; }
ErrorHandlerEvent& NetworkErrorHandler::BanHandler() { return Events()[5]; }
ErrorHandlerEvent& NetworkErrorHandler::InquiryHandler() { return Events()[6]; }
ErrorHandlerEvent& NetworkErrorHandler::BreakSharedKeyHandler() { return Events()[7]; }
ErrorHandlerEvent& NetworkErrorHandler::AccountNotFoundHandler() { return Events()[8]; }

ErrorHandlerEvent& NetworkErrorHandler::EventFor(ErrorLevel level) {
  const auto n = static_cast<int32_t>(level);
  return n >= 1 && n <= 9 ? Events()[static_cast<size_t>(n - 1)] : WarningHandler();
}

void NetworkErrorHandler::Analyze(CommandBase* command, const NetworkException& exception,
                                  std::function<void()> nextStepEvent, std::function<void()> interruptEvent) {
  ErrorHandlerEvent& event = EventFor(exception.GetErrorLevel());
  if (event.HasHandlers()) {
    event.Invoke(command, exception, nextStepEvent, interruptEvent);
    return;
  }
  if (nextStepEvent) nextStepEvent();
}

}  // namespace KQ::Network
