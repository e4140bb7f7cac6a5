// MainThreadInbox over the engine's frame hooks.
#include "platform/analytics/detail/main_thread_inbox.h"

#include "engine/core/frame_hooks.h"

namespace platform::detail {

MainThreadInbox::MainThreadInbox() {
  hook_ = engine::FrameHooks::Add(engine::FramePhase::Update, [this] { Drain(); });
}

MainThreadInbox::~MainThreadInbox() { engine::FrameHooks::Remove(hook_); }

void MainThreadInbox::Post(std::function<void()> work) {
  std::lock_guard lock(mutex_);
  work_.push_back(std::move(work));
}

void MainThreadInbox::Drain() {
  std::vector<std::function<void()>> work;
  {
    std::lock_guard lock(mutex_);
    work.swap(work_);
  }
  for (auto& w : work) w();
}

}  // namespace platform::detail
