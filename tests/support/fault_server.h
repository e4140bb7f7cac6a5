// An HTTP(S) server in the test process on 127.0.0.1: routes a test adds, and ready-made faults.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
}

namespace testing_support {

class TestCa;

/// A request as a route sees it. Header names compare without regard to case.
struct TestRequest {
  std::string method;
  std::string path;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  std::vector<std::pair<std::string, std::string>> params;
  std::string Header(const std::string& name) const;  ///< "" when absent
  std::string Param(const std::string& name) const;   ///< "" when absent
};

/// A route's answer; `delay` holds it back (cut short when the server stops).
struct TestReply {
  int status = 200;
  std::string body;
  std::string contentType = "application/json";
  std::chrono::milliseconds delay{0};
};

using TestHandler = std::function<TestReply(const TestRequest&)>;

/// Listens on a free port of 127.0.0.1 from construction to destruction (which waits for its
/// threads; every wait inside is bounded). Ready-made routes:
///   /ok                 200 "hello" (text/plain) with header "X-Test: yes"
///   /status/404, /status/500   that status with an HTML body
///   /stall              Content-Length 100, 50 bytes, then nothing until Release() or the end
///   /trickle?bytes=N&ms=M      N bytes, one every M ms, length announced
///   /bytes?n=N          N bytes of 'x', length announced
///   /redirect?to=URL    302 to URL (any scheme)
/// and, on a second plain-HTTP listener for what needs the socket itself (RawUrl):
///   /echo               200 whose body is the request exactly as received (head and body)
///   /reset              the connection is reset (RST) after the request is read
///   /short              Content-Length 1000, 10 bytes, then the connection closes
class FaultServer {
 public:
  /// Plain HTTP; with `tls`, HTTPS under that CA's server certificate.
  explicit FaultServer(const TestCa* tls = nullptr);
  ~FaultServer();
  FaultServer(const FaultServer&) = delete;
  FaultServer& operator=(const FaultServer&) = delete;

  /// "http(s)://127.0.0.1:<port>" + path.
  std::string Url(const std::string& path) const;
  /// The raw listener's URL (always http).
  std::string RawUrl(const std::string& path) const;
  /// "127.0.0.1:<port>" of the main listener.
  std::string HostPort() const;
  /// Adds or replaces a route for method and exact path; wins over the ready-made ones.
  void Route(const std::string& method, const std::string& path, TestHandler handler);
  /// Lets held stalls end.
  void Release();
  /// Requests the main listener has taken.
  int Requests() const { return requests_.load(); }

 private:
  void Dispatch(const void* request, void* response);
  void RunRaw();
  // Waits up to `d` unless released or stopping; true when it waited the whole time.
  bool Hold(std::chrono::milliseconds d);

  bool tls_ = false;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  int rawFd_ = -1;
  int rawPort_ = 0;
  std::thread rawThread_;
  std::atomic<bool> stopping_{false};
  std::atomic<int> requests_{0};
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool released_ = false;
  std::map<std::pair<std::string, std::string>, TestHandler> routes_;
};

}  // namespace testing_support
