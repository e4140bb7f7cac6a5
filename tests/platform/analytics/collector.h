// An analytics collector on 127.0.0.1 for tests: takes batches, fails or hangs on request.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace testing_support {

class Collector {
 public:
  enum class Mode {
    Accept,  ///< 200, the batch is kept
    Fail,    ///< 500, nothing kept
    Hang,    ///< no answer until the mode changes or the collector goes
  };

  Collector();
  ~Collector();
  Collector(const Collector&) = delete;
  Collector& operator=(const Collector&) = delete;

  std::string Url() const;
  void SetMode(Mode mode);
  /// Answers the next `count` requests with 500, then goes back to Accept.
  void FailNext(int count);
  /// Body of every 200 answer.
  void SetReply(std::string body);
  /// Accepted batches, in arrival order.
  std::vector<nlohmann::json> Batches() const;
  /// The "events" of every accepted batch, in order.
  std::vector<nlohmann::json> Events() const;
  int Requests() const { return requests_.load(); }

 private:
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  Mode mode_ = Mode::Accept;
  int failNext_ = 0;
  bool closing_ = false;
  std::string reply_ = "{}";
  std::vector<nlohmann::json> batches_;
  std::atomic<int> requests_{0};
};

}  // namespace testing_support
