// Shared by the HTTP tests: drive an agent until a transfer ends, bounded in time.
#pragma once

#include <chrono>

#include "engine/net/http_agent.h"

namespace testing_support {

/// Polls until `t` is done or `limit` passed; true when done.
inline bool RunUntilDone(engine::HttpAgent& agent, const engine::HttpTransfer& t,
                         std::chrono::milliseconds limit = std::chrono::milliseconds(10000)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!t.IsDone() && std::chrono::steady_clock::now() < end) {
    agent.Poll();
    if (!t.IsDone()) agent.Wait(std::chrono::milliseconds(5));
  }
  return t.IsDone();
}

/// One request on a fresh agent, to its end.
inline engine::HttpResponse Fetch(engine::HttpRequest request) {
  engine::HttpAgent agent;
  auto t = agent.Start(std::move(request));
  RunUntilDone(agent, *t);
  return t->Response();
}

}  // namespace testing_support
