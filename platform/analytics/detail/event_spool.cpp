// EventSpool: the worker's loop of write, sync and upload.
#include "platform/analytics/detail/event_spool.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/file_io.h"
#include "engine/net/http_agent.h"

namespace platform::detail {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Bytes read from the file for one batch at most.
constexpr size_t kBatchBytes = 1 << 20;
// A collector reply beyond this fails the delivery: only small configuration answers are expected.
constexpr size_t kReplyLimit = 1 << 20;

std::string IsoTime(std::chrono::system_clock::time_point t) {
  const auto ms = std::chrono::duration_cast<milliseconds>(t.time_since_epoch()).count();
  const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(ms % 1000));
  return text;
}

std::string Errno(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

struct EventSpool::Impl {
  int fd = -1;
  uint64_t fileSize = 0;
  uint64_t sentOffset = 0;
  std::string unwritten;  // serialised lines that could not be written yet
  uint64_t unwrittenCount = 0;
  uint64_t writtenCount = 0;  // records fully written, counted from the start of the run
  bool syncDue = false;
  Clock::time_point lastSync = Clock::now();
  bool reportedWriteFailure = false;

  // The worker's own agent: made here, then moved on only by the worker (Wakeup from anywhere).
  engine::HttpAgent http;
  engine::HttpTransferPtr request;  // the one delivery in flight
  uint64_t batchEnd = 0;
  Clock::time_point requestDeadline;
  Clock::time_point nextAttempt = Clock::now();
  milliseconds backoff{0};
  bool reportedUploadFailure = false;
  bool lastAttemptDone = false;       // stopping: the one last attempt has ended in failure
  bool requestIsLastAttempt = false;  // the request in flight was started after the stop
  std::atomic<uint64_t> delivered{0};
};

EventSpool::EventSpool(SpoolOptions options) : options_(std::move(options)), impl_(std::make_unique<Impl>()) {
  RegisterWorker(this);
  thread_ = std::thread([this] { Run(); });
}

EventSpool::~EventSpool() {
  RequestStop();
  Join();
  UnregisterWorker(this);
}

void EventSpool::Enqueue(AnalyticsRecord record) {
  std::unique_lock lock(mutex_);
  if (stop_) {
    const bool warn = !warnedDropped_;
    warnedDropped_ = true;
    lock.unlock();
    if (warn && options_.onLog)
      options_.onLog(engine::LogLevel::Warning, options_.service + ": an event after the stop is dropped");
    return;
  }
  pending_.push_back(std::move(record));
  ++enqueued_;
}

bool EventSpool::Flush(milliseconds timeout) {
  std::unique_lock lock(mutex_);
  const uint64_t target = enqueued_;
  flushWanted_ = true;
  impl_->http.Wakeup();
  return synced_.wait_for(lock, timeout, [&] { return syncedCount_ >= target || stopped_; }) && syncedCount_ >= target;
}

uint64_t EventSpool::DeliveredOffset() const { return impl_->delivered.load(); }

void EventSpool::RequestStop() {
  std::lock_guard lock(mutex_);
  if (stop_) return;
  stop_ = true;
  exitDeadline_ = Clock::now() + options_.exitBudget;
  impl_->http.Wakeup();
}

void EventSpool::Join() {
  if (thread_.joinable()) thread_.join();
}

void EventSpool::Run() {
  Impl& s = *impl_;
  auto log = [this](engine::LogLevel level, const std::string& text) {
    if (options_.onLog) options_.onLog(level, options_.service + ": " + text);
  };
  const std::filesystem::path sentPath = options_.file.string() + ".sent";

  // Open the file; a line torn by a killed run was never synced whole: cut it off so the next
  // line starts clean.
  std::error_code ec;
  std::filesystem::create_directories(options_.file.parent_path(), ec);
  s.fd = ::open(options_.file.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (s.fd < 0) {
    log(engine::LogLevel::Error,
        Errno(("cannot open " + options_.file.string()).c_str()) + "; events of this run are kept in memory only");
  } else {
    struct stat st {};
    if (::fstat(s.fd, &st) == 0) s.fileSize = static_cast<uint64_t>(st.st_size);
    uint64_t end = s.fileSize;
    char buffer[4096];
    bool found = false;
    while (end > 0 && !found) {
      const uint64_t begin = end > sizeof buffer ? end - sizeof buffer : 0;
      const ssize_t n = ::pread(s.fd, buffer, end - begin, static_cast<off_t>(begin));
      if (n <= 0) break;
      for (ssize_t i = n - 1; i >= 0; --i) {
        if (buffer[i] == '\n') {
          end = begin + static_cast<uint64_t>(i) + 1;
          found = true;
          break;
        }
      }
      if (!found) end = begin;
    }
    if (end != s.fileSize && ::ftruncate(s.fd, static_cast<off_t>(end)) == 0) s.fileSize = end;
  }
  {
    // A missing or unreadable mark reads as nothing sent.
    const std::string mark = engine::ReadInputFile(sentPath, 64).ValueOr(std::string());
    uint64_t offset = 0;
    if (std::from_chars(mark.data(), mark.data() + mark.size(), offset).ec == std::errc()) s.sentOffset = offset;
    // Sent-mark beyond the file: the file was replaced, so all of it is new.
    if (s.sentOffset > s.fileSize) s.sentOffset = 0;
    s.delivered = s.sentOffset;
  }

  auto saveSentOffset = [&] {
    // Through the safe writer: a name planted beside the mark is never followed.
    const engine::Result<void> w = engine::WriteFileSafely(sentPath, std::to_string(s.sentOffset) + "\n");
    if (!w) log(engine::LogLevel::Error, "cannot write the delivery mark: " + w.ErrorText());
  };

  auto writeOut = [&] {
    if (s.unwritten.empty() || s.fd < 0) return;
    size_t done = 0;
    while (done < s.unwritten.size()) {
      const ssize_t n = ::write(s.fd, s.unwritten.data() + done, s.unwritten.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        if (!s.reportedWriteFailure)
          log(engine::LogLevel::Error, Errno("cannot append to the events file") + "; retrying");
        s.reportedWriteFailure = true;
        break;
      }
      done += static_cast<size_t>(n);
    }
    s.unwritten.erase(0, done);
    s.fileSize += done;
    if (done > 0) s.syncDue = true;
    if (s.unwritten.empty()) {
      s.writtenCount += s.unwrittenCount;
      s.unwrittenCount = 0;
      if (s.reportedWriteFailure) log(engine::LogLevel::Info, "the events file is written again");
      s.reportedWriteFailure = false;
    }
  };

  auto startRequest = [&](Clock::time_point deadline) {
    // Read whole lines from the delivery mark on, up to a batch.
    const uint64_t available = std::min<uint64_t>(s.fileSize - s.sentOffset, kBatchBytes);
    std::string chunk(available, '\0');
    const ssize_t n = ::pread(s.fd, chunk.data(), available, static_cast<off_t>(s.sentOffset));
    if (n <= 0) return false;
    chunk.resize(static_cast<size_t>(n));
    std::string events = "[";
    size_t lines = 0, pos = 0, used = 0;
    while (lines < options_.batchEvents) {
      const size_t nl = chunk.find('\n', pos);
      if (nl == std::string::npos) break;
      const std::string_view line(chunk.data() + pos, nl - pos);
      if (nlohmann::json::accept(line)) {
        if (lines > 0) events += ',';
        events.append(line);
        ++lines;
      }
      pos = nl + 1;
      used = pos;
    }
    events += ']';
    if (used == 0) {
      // One line longer than a batch: nothing sane to send; step over it.
      log(engine::LogLevel::Error, "an event line longer than a batch is skipped");
      s.sentOffset += available;
      saveSentOffset();
      return false;
    }
    s.batchEnd = s.sentOffset + used;
    if (lines == 0) {
      s.sentOffset = s.batchEnd;
      saveSentOffset();
      return false;
    }
    nlohmann::ordered_json head = {{"service", options_.service}, {"session", options_.sessionId}};
    std::string body = head.dump();
    body.pop_back();
    body += ",\"events\":" + events + "}";

    const milliseconds left{
        std::max<long long>(1, std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count())};
    engine::HttpRequest request;
    request.url = options_.uploadUrl;
    request.method = "POST";
    request.headers = {{"Content-Type", "application/json"}};
    request.SetBody(body);
    request.connectTimeout = left;
    request.totalTimeout = left;
    request.stallTimeout = milliseconds(0);  // the total time bounds it
    request.maxResponseBytes = kReplyLimit;
    s.request = s.http.Start(std::move(request));
    s.requestDeadline = deadline;
    return true;
  };

  auto endRequest = [&](bool delivered, const std::string& why, bool stopping) {
    const engine::HttpTransferPtr done = std::move(s.request);
    done->Cancel();  // no-op once it has ended
    if (delivered) {
      s.sentOffset = s.batchEnd;
      saveSentOffset();
      s.backoff = milliseconds(0);
      s.nextAttempt = Clock::now();
      if (s.reportedUploadFailure) log(engine::LogLevel::Info, "the collector takes events again");
      s.reportedUploadFailure = false;
      if (options_.onReply) options_.onReply(done->Response().BodyText());
      // Published last: whoever sees the new mark also finds the reply's and the log's effects.
      s.delivered = s.sentOffset;
      return;
    }
    s.backoff = s.backoff.count() == 0 ? options_.backoffFirst : std::min(s.backoff * 2, options_.backoffMax);
    s.nextAttempt = Clock::now() + s.backoff;
    // A request from before the stop that fails is not the last attempt: the exit still gets one.
    if (stopping && s.requestIsLastAttempt) s.lastAttemptDone = true;
    if (!s.reportedUploadFailure)
      log(engine::LogLevel::Warning, "cannot deliver to the collector (" + why + "); the events are kept and retried");
    s.reportedUploadFailure = true;
  };

  for (;;) {
    std::deque<AnalyticsRecord> batch;
    bool stopping = false, flushWanted = false;
    Clock::time_point exitDeadline;
    {
      std::lock_guard lock(mutex_);
      batch.swap(pending_);
      stopping = stop_;
      flushWanted = flushWanted_;
      flushWanted_ = false;
      exitDeadline = exitDeadline_;
    }
    for (const AnalyticsRecord& r : batch) {
      nlohmann::ordered_json line = {
          {"time", IsoTime(r.time)}, {"session", options_.sessionId}, {"service", options_.service}, {"kind", r.kind}};
      nlohmann::ordered_json fields = nlohmann::ordered_json::object();
      for (const AnalyticsField& f : r.fields) std::visit([&](const auto& v) { fields[f.name] = v; }, f.value);
      line["fields"] = std::move(fields);
      s.unwritten += line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
      s.unwritten += '\n';
      ++s.unwrittenCount;
    }
    writeOut();
    const auto now = Clock::now();
    if (s.fd >= 0 && s.syncDue && (flushWanted || stopping || now - s.lastSync >= options_.syncInterval)) {
      if (::fdatasync(s.fd) == 0) {
        s.syncDue = false;
        s.lastSync = now;
      }
    }
    if (!s.syncDue || s.fd < 0) {
      std::lock_guard lock(mutex_);
      const uint64_t synced = s.fd >= 0 ? s.writtenCount : syncedCount_;
      if (synced != syncedCount_) {
        syncedCount_ = synced;
        synced_.notify_all();
      }
    }

    // Upload: one request at a time, driven here between writes.
    const bool uploading = !options_.uploadUrl.empty() && s.fd >= 0;
    if (uploading) {
      if (s.request) {
        s.http.Poll();
        if (s.request->IsDone()) {
          const engine::HttpResponse& r = s.request->Response();
          endRequest(r.IsSuccess(), r.error, stopping);
        } else if (Clock::now() >= (stopping ? std::min(s.requestDeadline, exitDeadline) : s.requestDeadline)) {
          endRequest(false, "no answer in time", stopping);
        }
      }
      if (!s.request && s.fileSize > s.sentOffset) {
        const auto t = Clock::now();
        if (stopping ? (!s.lastAttemptDone && t < exitDeadline) : t >= s.nextAttempt) {
          const auto deadline = stopping ? exitDeadline : t + options_.requestTimeout;
          if (startRequest(deadline)) {
            s.requestIsLastAttempt = stopping;
            s.http.Poll();
          }
        }
      }
    }

    if (stopping) {
      const bool uploadOver =
          !uploading ||
          (!s.request && (s.fileSize <= s.sentOffset || s.lastAttemptDone || Clock::now() >= exitDeadline));
      const bool writeOver = s.unwritten.empty() || s.fd < 0 || Clock::now() >= exitDeadline;
      if (uploadOver && writeOver) break;
    }

    // Sleep until the next tick; the agent wakes us early for network activity, and Flush and
    // RequestStop wake us at once.
    milliseconds wait = options_.tick;
    if (s.request) wait = std::min(wait, milliseconds(20));
    if (stopping && !s.request) wait = milliseconds(5);
    s.http.Wait(wait);
  }

  if (s.request) {
    s.request->Cancel();
    s.request.reset();
  }
  if (s.fd >= 0) {
    ::fdatasync(s.fd);
    ::close(s.fd);
  }
  std::lock_guard lock(mutex_);
  if (s.unwritten.empty() && s.fd >= 0) syncedCount_ = s.writtenCount;
  stopped_ = true;
  synced_.notify_all();
}

}  // namespace platform::detail
