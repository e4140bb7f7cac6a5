// Collector over cpp-httplib.
#include "tests/platform/analytics/collector.h"

#include <httplib.h>

namespace testing_support {

Collector::Collector() : server_(std::make_unique<httplib::Server>()) {
  server_->Post("/collect", [this](const httplib::Request& request, httplib::Response& response) {
    ++requests_;
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return closing_ || mode_ != Mode::Hang; });
    if (closing_) {
      response.status = 503;
      return;
    }
    if (failNext_ > 0 || mode_ == Mode::Fail) {
      if (failNext_ > 0) --failNext_;
      response.status = 500;
      return;
    }
    batches_.push_back(nlohmann::json::parse(request.body));
    response.set_content(reply_, "application/json");
  });
  port_ = server_->bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

Collector::~Collector() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  changed_.notify_all();
  server_->stop();
  thread_.join();
}

std::string Collector::Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/collect"; }

void Collector::SetMode(Mode mode) {
  {
    std::lock_guard lock(mutex_);
    mode_ = mode;
  }
  changed_.notify_all();
}

void Collector::FailNext(int count) {
  std::lock_guard lock(mutex_);
  failNext_ = count;
}

void Collector::SetReply(std::string body) {
  std::lock_guard lock(mutex_);
  reply_ = std::move(body);
}

std::vector<nlohmann::json> Collector::Batches() const {
  std::lock_guard lock(mutex_);
  return batches_;
}

std::vector<nlohmann::json> Collector::Events() const {
  std::vector<nlohmann::json> events;
  for (const auto& batch : Batches())
    for (const auto& e : batch["events"]) events.push_back(e);
  return events;
}

}  // namespace testing_support
