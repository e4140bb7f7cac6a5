// SwipeManager: the per-frame evaluation and the angle grid.
#include "game/ui/swipe_manager.h"

#include <cmath>

#include "engine/core/errors.h"
#include "engine/core/time.h"
#include "engine/rx/object_streams.h"
#include "framework/input/input_manager.h"

namespace Vorn {

using KQ::InputManager;

void SwipeManager::Initialize(bool isSpeedNormalized, bool moveWhileTap) {
  isSpeedNormalized_ = isSpeedNormalized;
  moveWhileTap_ = moveWhileTap;
  if (isInitialized_) return;
  isInitialized_ = true;
  engine::Ref<SwipeManager> self = GetRef<SwipeManager>();
  engine::rx::UpdateAsObservable(*this)
      .Where([self] { return self && self->IsSwipeValid(); })
      .Subscribe([self] {
        if (auto* s = self.Get()) s->CheckSwipe();
      })
      .AddTo(*this);
}

float SwipeManager::CorrectAngle(float baseDegree, int devideCount) {
  if (devideCount <= 0) throw engine::ArgumentError("must be positive", "devideCount");
  const auto step = static_cast<float>(360 / devideCount);
  // nearbyint under the default rounding mode sends halves to the even neighbour.
  return std::nearbyint(baseDegree / step) * step;
}

void SwipeManager::CheckSwipe() {
  if (InputManager::IsBeganSingleTap()) tapStartPoint_ = prevTapPoint_ = InputManager::SinglePosition();
  float s = 0.0f, x = 0.0f;
  if (InputManager::IsMoreThanSingleTap()) {
    const glm::vec2 p = InputManager::FirstPosition();
    glm::vec2 d = p - prevTapPoint_;
    if (isSpeedNormalized_) d = glm::length(d) > 0.0f ? glm::normalize(d) : glm::vec2(0.0f);
    s = glm::length(d) * static_cast<float>(engine::Time::DeltaTime());
    x = s > 0.0f ? (d.x > 0.0f ? 1.0f : -1.0f) : 0.0f;
    const glm::vec2 fromStart = p - tapStartPoint_;
    if (glm::dot(fromStart, fromStart) >= 1e-10f)
      degree_ = std::atan2(p.y - prevTapPoint_.y, p.x - prevTapPoint_.x) * 57.29578f - 90.0f;
    if (moveWhileTap_) {
      if (glm::distance(p, prevTapPoint_) > prevDistanceMin) prevTapPoint_ = glm::mix(prevTapPoint_, p, 0.5f);
    } else {
      prevTapPoint_ = p;
    }
  }
  if (InputManager::IsEndSingleTap())
    swipeEndSubject_.OnNext(engine::rx::Unit{});
  else
    swipeSubject_.OnNext(MoveInfo{-degree_, x, s});
}

}  // namespace Vorn
