// Waits of the back-ends on their own component's frames.
#pragma once

#include <memory>

#include "engine/core/time.h"
#include "engine/rx/disposable.h"
#include "engine/rx/object_streams.h"

namespace KQ::AssetBundle::detail {

/// Asks done() on every frame of owner; on the first true runs finish. Ends with the component.
template <class Done, class Finish>
void EveryFrameUntil(engine::Component& owner, Done done, Finish finish) {
  auto sub = std::make_shared<engine::rx::Disposable>();
  *sub = engine::rx::UpdateAsObservable(owner).Subscribe([sub, done, finish](const engine::rx::Unit&) mutable {
    if (sub->IsDisposed() || !done()) return;
    sub->Dispose();
    finish();
  });
}

/// Runs work on the first frame after this one, unless the component went first.
template <class Work>
void NextFrame(engine::Component& owner, Work work) {
  const auto startFrame = engine::Time::FrameCount();
  EveryFrameUntil(
      owner, [startFrame] { return engine::Time::FrameCount() > startFrame; }, std::move(work));
}

}  // namespace KQ::AssetBundle::detail
