// Where a failure the request manager does not retry goes: one handler event per error level.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "framework/network/network_exception.h"

namespace KQ::Network {

class CommandBase;

/// A level's handler: decides, at once or later, whether the command fails normally
/// (nextStepEvent) or the whole queue is aborted (interructEvent). Until it calls one of them
/// the manager sends nothing else.
using ErrorHandlerDelegate =
    std::function<void(CommandBase* command, const NetworkException& exception, std::function<void()> nextStepEvent,
                       std::function<void()> interructEvent)>;

/// The handlers of one level. Add and Remove replace the list by compare-and-swap and may be
/// called from any thread; Invoke runs on the main thread over the list as it was at the call.
class ErrorHandlerEvent {
 public:
  using Handler = std::shared_ptr<const ErrorHandlerDelegate>;

  /// Adds a handler; the same handler object added twice runs twice.
  void Add(Handler handler);
  /// Removes one entry of this handler object (by identity); nothing when it is not there.
  void Remove(const Handler& handler);
  /// Removes every handler.
  void Clear();
  bool HasHandlers() const;
  /// Runs every handler in the order they were added.
  void Invoke(CommandBase* command, const NetworkException& exception, const std::function<void()>& nextStepEvent,
              const std::function<void()>& interruptEvent) const;

 private:
  using List = std::vector<Handler>;
  template <class Change>
  void Replace(Change change);
  std::atomic<std::shared_ptr<const List>> handlers_{std::make_shared<const List>()};
};

/// The nine level events and the dispatch. Static; the events live for the whole run (the
/// engine reset empties them).
class NetworkErrorHandler {
 public:
  NetworkErrorHandler() = delete;

  static ErrorHandlerEvent& WarningHandler();
  static ErrorHandlerEvent& CriticalHandler();
  static ErrorHandlerEvent& OthersHandler();
  static ErrorHandlerEvent& ClientUpdateHandler();
  static ErrorHandlerEvent& MaintenanceHandler();
  static ErrorHandlerEvent& BanHandler();
  static ErrorHandlerEvent& InquiryHandler();
  static ErrorHandlerEvent& BreakSharedKeyHandler();
  static ErrorHandlerEvent& AccountNotFoundHandler();

  /// The event for a level: Warning … AccountNotFound select their own; every other level
  /// (None, negative, 10 and above) selects WarningHandler.
  static ErrorHandlerEvent& EventFor(ErrorLevel level);

  /// Hands the error to its level's handlers when there are any; otherwise calls nextStepEvent.
  /// Main thread.
  static void Analyze(CommandBase* command, const NetworkException& exception, std::function<void()> nextStepEvent,
                      std::function<void()> interruptEvent);
};

}  // namespace KQ::Network
