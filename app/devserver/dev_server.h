// The development game server: the three commands of the game API over HTTP, with fault modes
// that make it answer the way a broken or hostile server would.
#pragma once

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace devserver {

class DevStore;

/// How the server misbehaves on an answer.
enum class Fault {
  None,
  Silence,          ///< no answer until the client gives up (or the server stops)
  UnsignedError,    ///< an error answer without its signature header
  UppercaseHash,    ///< the signature in uppercase hex
  NoResult,         ///< no result-code header
  SpacedZero,       ///< " 0 " as the result code
  Maintenance,      ///< a maintenance code (50001) with a message
  BrokenKey,        ///< the broken-shared-key code (80001), signed with the initial key
  ForgedBrokenKey,  ///< the broken-shared-key code without a signature
  GzipEncoding,     ///< a "Content-Encoding: gzip" header on the answer
  Slow,             ///< the normal answer after a delay
};

/// The fault named on the command line ("silence", "uppercase-hash", …), or nullopt.
std::optional<Fault> FaultFromName(std::string_view name);
std::string_view FaultName(Fault fault);

struct ServerOptions {
  std::string host = "127.0.0.1";
  int port = 8080;  ///< 0: any free port
  std::filesystem::path db = "vorn-devserver.sqlite3";
  std::string initialKey;  ///< a secret: never logged
  Fault fault = Fault::None;
  std::map<std::string, Fault> commandFaults;  ///< by command path ("user/login")
  int slowMilliseconds = 2000;
  int silenceSeconds = 30;
};

/// One server; Run blocks until Stop. Stop may be called from any thread.
class DevServer {
 public:
  explicit DevServer(ServerOptions options);
  ~DevServer();
  DevServer(const DevServer&) = delete;
  DevServer& operator=(const DevServer&) = delete;

  /// Binds; returns the port, or -1 when it cannot bind.
  int Bind();
  /// Serves until Stop.
  void Run();
  void Stop();

 private:
  void Handle(const httplib::Request& req, httplib::Response& res, const std::string& command);
  // Waits up to `ms`, less when the server stops; false when it stopped.
  bool Wait(int ms);

  ServerOptions options_;
  int port_ = 0;
  std::unique_ptr<DevStore> store_;
  std::unique_ptr<httplib::Server> server_;
  std::mutex waitMutex_;
  std::condition_variable waitCv_;
  std::atomic<bool> stopping_{false};
  std::mutex logMutex_;
};

}  // namespace devserver
