// Engine log implementation: a small sink list behind a mutex.
#include "engine/core/log.h"

#include <cstdio>
#include <mutex>
#include <vector>

#include "engine/core/enum_text.h"

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::vector<std::pair<int, Log::Sink>> sinks;
  int nextId = 1;
  LogLevel stderrLevel = LogLevel::Info;
  bool stderrEnabled = true;
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

std::string Clipped(std::string_view value, size_t limit) {
  if (value.size() <= limit) return std::string(value);
  size_t cut = limit;
  // Back up over UTF-8 continuation bytes so the kept part stays valid text.
  while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80) --cut;
  return std::string(value.substr(0, cut)) + "... (" + std::to_string(value.size() - cut) + " more bytes)";
}

constexpr auto kLevelNames = MakeEnumText<LogLevel>({
    {LogLevel::Info, "INFO"},
    {LogLevel::Warning, "WARN"},
    {LogLevel::Error, "ERROR"},
    {LogLevel::Exception, "EXCEPTION"},
});

const char* LogLevelName(LogLevel level) { return kLevelNames.Text(level, "?").data(); }

void Log::Info(std::string_view m) { Write(LogLevel::Info, m); }
void Log::Warning(std::string_view m) { Write(LogLevel::Warning, m); }
void Log::Error(std::string_view m) { Write(LogLevel::Error, m); }
void Log::Exception(std::string_view m) { Write(LogLevel::Exception, m); }

void Log::Write(LogLevel level, std::string_view message) {
  std::string line = Clipped(message, kMaxLogLineBytes);
  std::vector<Sink> sinks;
  bool toStderr = false;
  {
    std::lock_guard lock(State().mutex);
    toStderr = State().stderrEnabled && level >= State().stderrLevel;
    for (auto& [id, sink] : State().sinks) sinks.push_back(sink);
  }
  if (toStderr) std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), line.c_str());
  // Sinks run outside the lock so a sink may log or remove itself.
  for (auto& sink : sinks) sink(level, line);
}

int Log::AddSink(Sink sink) {
  std::lock_guard lock(State().mutex);
  int id = State().nextId++;
  State().sinks.emplace_back(id, std::move(sink));
  return id;
}

void Log::RemoveSink(int id) {
  std::lock_guard lock(State().mutex);
  auto& s = State().sinks;
  std::erase_if(s, [id](auto& p) { return p.first == id; });
}

void Log::SetStderrLevel(LogLevel level) {
  std::lock_guard lock(State().mutex);
  State().stderrLevel = level;
}

void Log::SetStderrEnabled(bool enabled) {
  std::lock_guard lock(State().mutex);
  State().stderrEnabled = enabled;
}

}  // namespace engine
