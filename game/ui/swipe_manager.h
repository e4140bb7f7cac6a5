// A per-frame swipe stream built on the framework's touch queries.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/rx/subject.h"
#include "engine/rx/unit.h"
#include "framework/core/singleton_component.h"

namespace Vorn {

/// Component singleton. Once initialised it evaluates the first finger every frame while
/// IsSwipeValid() and emits a MoveInfo on the swipe stream (also with no finger: speed 0), or a
/// value on the swipe-end stream in the frame a single finger is lifted. Screen points are
/// pixels, origin bottom-left, y up. Main thread only.
class SwipeManager final : public KQ::SingletonComponent<SwipeManager> {
 public:
  static constexpr std::string_view FullTypeName = "Vorn.SwipeManager";
  /// Direction in degrees, x direction (1, -1 or 0) and speed of one evaluated frame.
  struct MoveInfo {
    float Degree = 0.0f;
    float XDirection = 0.0f;
    float Speed = 0.0f;
  };

  std::string TypeName() const override { return std::string(FullTypeName); }

  /// Stores both flags; the first call also subscribes the per-frame evaluation.
  void Initialize(bool isSpeedNormalized, bool moveWhileTap);
  void SetSwipeValid(bool isValid) { isSwipeValid_ = isValid; }
  bool IsInitialized() const { return isInitialized_; }
  bool IsSwipeValid() const { return isSwipeValid_; }
  engine::rx::Observable<MoveInfo> SwipeAsObservable() const { return swipeSubject_.AsObservable(); }
  engine::rx::Observable<engine::rx::Unit> SwipeEndAsObservable() const { return swipeEndSubject_.AsObservable(); }

  /// Snaps baseDegree to a grid of 360 / devideCount degrees (integer division), halves to
  /// even. devideCount must be positive (ArgumentError otherwise).
  static float CorrectAngle(float baseDegree, int devideCount);

  /// One evaluation (the per-frame step).
  void CheckSwipe();

  /// In follow mode the reference point moves only when the finger is farther than this, pixels.
  float prevDistanceMin = 50.0f;

 private:
  bool isInitialized_ = false;
  bool isSwipeValid_ = true;
  bool isSpeedNormalized_ = true;
  bool moveWhileTap_ = true;
  glm::vec2 tapStartPoint_{0.0f};
  glm::vec2 prevTapPoint_{0.0f};
  float degree_ = 0.0f;
  engine::rx::Subject<MoveInfo> swipeSubject_;
  engine::rx::Subject<engine::rx::Unit> swipeEndSubject_;
};

}  // namespace Vorn
