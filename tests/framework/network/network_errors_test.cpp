// NetworkException's level rules and NetworkErrorHandler's dispatch.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "framework/network/network_error_handler.h"
#include "framework/network/network_exception.h"

namespace KQ::Network {
namespace {

// A default exception is the no-error value, with level None and id -1. A client error takes its
// level from its type and uses the type's number as its id; a server error takes its level from
// the id itself.
TEST(NetworkExceptionTest, LevelsOfClientAndServerErrors) {
  const NetworkException none;
  EXPECT_EQ(none.GetErrorLevel(), ErrorLevel::None);
  EXPECT_EQ(none.GetClientErrorType(), ClientErrorType::Unknown);
  EXPECT_EQ(none.ErrorId(), -1);

  struct ClientCase {
    ClientErrorType type;
    ErrorLevel level;
  };
  for (const ClientCase& c : {ClientCase{ClientErrorType::Timeout, ErrorLevel::Warning},
                              ClientCase{ClientErrorType::Transport, ErrorLevel::Warning},
                              ClientCase{ClientErrorType::CreateHash, ErrorLevel::Critical},
                              ClientCase{ClientErrorType::Unknown, ErrorLevel::Critical}}) {
    const NetworkException e(c.type);
    EXPECT_EQ(e.GetErrorLevel(), c.level) << EnumName(c.type);
    EXPECT_EQ(e.ErrorId(), static_cast<int32_t>(c.type));
  }

  struct ServerCase {
    int32_t id;
    // Held as a plain number, because the level is computed from the id and can come out as 12 or
    // -1, values that have no handler event of their own.
    int32_t level;
    ClientErrorType type;
  };
  // The level is the id divided by 10000 and cut toward zero: 19999 gives 1, 123456 gives 12, and
  // -15000 gives -1, not -2. An id of smaller size, such as 500 or -9999, carries no level and
  // counts as 2 with type Unknown.
  for (const ServerCase& c :
       {ServerCase{0, 2, ClientErrorType::Unknown}, ServerCase{500, 2, ClientErrorType::Unknown},
        ServerCase{-9999, 2, ClientErrorType::Unknown}, ServerCase{10000, 1, ClientErrorType::None},
        ServerCase{19999, 1, ClientErrorType::None}, ServerCase{20000, 2, ClientErrorType::None},
        ServerCase{50001, 5, ClientErrorType::None}, ServerCase{89999, 8, ClientErrorType::None},
        ServerCase{123456, 12, ClientErrorType::None}, ServerCase{-15000, -1, ClientErrorType::None}}) {
    const NetworkException e(c.id);
    EXPECT_EQ(static_cast<int32_t>(e.GetErrorLevel()), c.level) << c.id;
    EXPECT_EQ(e.GetClientErrorType(), c.type) << c.id;
    EXPECT_EQ(e.ErrorId(), c.id);
  }
  // Initialize replaces an earlier client error entirely, so Timeout must not survive the server
  // id 500.
  NetworkException e(ClientErrorType::Timeout);
  e.Initialize(500);
  EXPECT_EQ(e.GetClientErrorType(), ClientErrorType::Unknown);
  e.SetMessage("why");
  EXPECT_EQ(e.Message(), "why");
}

TEST(NetworkErrorHandlerTest, AnalyzeGoesToTheLevelsHandlersOrStraightOn) {
  struct Case {
    int32_t serverId;
    ErrorHandlerEvent* event;
  };
  // The last two rows give levels 12 and -2, which no event is made for; both fall to the warning
  // handlers.
  const Case cases[] = {
      {10001, &NetworkErrorHandler::WarningHandler()},        {20001, &NetworkErrorHandler::CriticalHandler()},
      {500, &NetworkErrorHandler::CriticalHandler()},         {50001, &NetworkErrorHandler::MaintenanceHandler()},
      {80001, &NetworkErrorHandler::BreakSharedKeyHandler()}, {90001, &NetworkErrorHandler::AccountNotFoundHandler()},
      {123456, &NetworkErrorHandler::WarningHandler()},       {-20000, &NetworkErrorHandler::WarningHandler()}};
  for (const Case& c : cases) {
    int next = 0;
    NetworkErrorHandler::Analyze(
        nullptr, NetworkException(c.serverId), [&] { ++next; }, [] {});
    EXPECT_EQ(next, 1) << "no handler: the next step at once, " << c.serverId;

    int handled = 0;
    auto handler = std::make_shared<const ErrorHandlerDelegate>(
        [&](CommandBase*, const NetworkException& e, std::function<void()>, std::function<void()>) {
          EXPECT_EQ(e.ErrorId(), c.serverId);
          ++handled;
        });
    c.event->Add(handler);
    // The counter next still holds the 1 from the call without a handler, so it must not rise
    // here.
    NetworkErrorHandler::Analyze(
        nullptr, NetworkException(c.serverId), [&] { ++next; }, [] {});
    EXPECT_EQ(handled, 1) << c.serverId;
    EXPECT_EQ(next, 1) << "a handler that calls neither action leaves the command waiting";
    // The events are shared by all rows, and two rows use the critical one. A handler left behind
    // would catch the later row's first call, and it refers to locals of this pass.
    c.event->Remove(handler);
    EXPECT_FALSE(c.event->HasHandlers());
  }
}

TEST(NetworkErrorHandlerTest, HandlersComeAndGoFromOtherThreads) {
  ErrorHandlerEvent event;
  constexpr int kThreads = 4;
  constexpr int kPerThread = 200;
  std::atomic<int> hits{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < kPerThread; ++i) {
        auto handler = std::make_shared<const ErrorHandlerDelegate>(
            [&](CommandBase*, const NetworkException&, std::function<void()>, std::function<void()>) { ++hits; });
        event.Add(handler);
        // Half of each thread's 200 handlers go again, those with an even i, so 4 x 100 = 400 must
        // remain to be hit.
        if (i % 2 == 0) event.Remove(handler);
      }
    });
  }
  for (auto& t : threads) t.join();
  // Every kept handler is there once: no replacement raced another away.
  event.Invoke(nullptr, NetworkException(), {}, {});
  EXPECT_EQ(hits.load(), kThreads * kPerThread / 2);
}

}  // namespace
}  // namespace KQ::Network
