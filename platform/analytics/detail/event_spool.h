// The durable queue behind a desktop analytics service: a JSON-lines file written by a worker
// thread, and batches of its lines posted to a collector until it answers 2xx.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "platform/analytics/analytics_record.h"
#include "platform/analytics/detail/worker_registry.h"

namespace platform::detail {

struct SpoolOptions {
  /// The JSON-lines file; its folder is made. "<file>.sent" keeps how much the collector has.
  std::filesystem::path file;
  /// Service name written in every line and batch ("game-analytics").
  std::string service;
  /// Random per run; written in every line.
  std::string sessionId;
  /// Collector URL (http or https); empty = the file only.
  std::string uploadUrl;
  /// Longest time a written line waits for its sync to disk.
  std::chrono::milliseconds syncInterval{1000};
  /// How often the worker looks for new events (they are not signalled, to keep sends cheap).
  std::chrono::milliseconds tick{100};
  std::chrono::milliseconds requestTimeout{5000};
  /// The last delivery attempt when stopping takes at most this long.
  std::chrono::milliseconds exitBudget{1000};
  /// Retry delays after a failed delivery: first, doubled each time up to max.
  std::chrono::milliseconds backoffFirst{1000};
  std::chrono::milliseconds backoffMax{60000};
  /// Lines per batch.
  std::size_t batchEvents = 100;
  /// Worker thread: the body of each 2xx reply.
  std::function<void(const std::string&)> onReply;
  /// Worker thread: a failure or recovery worth one log line.
  std::function<void(engine::LogLevel, const std::string&)> onLog;
};

/// Records go in from any thread (a mutex and a deque, no I/O); the worker turns them into JSON
/// lines, appends and syncs them, and uploads. A line leaves the queue only when the collector
/// has answered 2xx for it; what is left is sent by the next run. Made and destroyed on the main
/// thread; destruction stops the worker like RequestStop + Join.
class EventSpool final : public Worker {
 public:
  explicit EventSpool(SpoolOptions options);
  ~EventSpool() override;
  EventSpool(const EventSpool&) = delete;
  EventSpool& operator=(const EventSpool&) = delete;

  /// Queues a record. After a stop, records are dropped (with one warning).
  void Enqueue(AnalyticsRecord record);
  /// Blocks until every record queued before the call is in the file and synced; false when the
  /// timeout passed first or the worker has stopped without writing them.
  bool Flush(std::chrono::milliseconds timeout);
  /// Bytes at the start of the file the collector has confirmed.
  uint64_t DeliveredOffset() const;

  void RequestStop() override;
  void Join() override;

 private:
  struct Impl;
  void Run();

  SpoolOptions options_;
  std::unique_ptr<Impl> impl_;
  mutable std::mutex mutex_;
  std::condition_variable synced_;
  std::deque<AnalyticsRecord> pending_;
  uint64_t enqueued_ = 0;
  uint64_t syncedCount_ = 0;
  bool flushWanted_ = false;
  bool stop_ = false;
  bool stopped_ = false;
  bool warnedDropped_ = false;
  std::chrono::steady_clock::time_point exitDeadline_;
  std::thread thread_;
};

}  // namespace platform::detail
