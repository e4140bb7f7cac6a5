// Work a service's threads hand to the main thread, run in the next Update phase.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace platform::detail {

/// Owned by a service on the main thread: registers a frame hook when made, removes it when
/// destroyed (main thread). Post may be called from any thread.
class MainThreadInbox {
 public:
  MainThreadInbox();
  ~MainThreadInbox();
  MainThreadInbox(const MainThreadInbox&) = delete;
  MainThreadInbox& operator=(const MainThreadInbox&) = delete;

  /// Runs work on the main thread in the next Update phase.
  void Post(std::function<void()> work);
  /// Runs what is posted now (the frame hook calls it; tests may too). Main thread.
  void Drain();

 private:
  std::mutex mutex_;
  std::vector<std::function<void()>> work_;
  int hook_ = -1;
};

}  // namespace platform::detail
