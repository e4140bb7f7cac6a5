// The character: waits at the start point, walks across the ropes, and wins, falls, dies or gets stuck.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/rx/disposable.h"
#include "engine/rx/observable.h"
#include "engine/rx/subject.h"
#include "game/stage/stage_haptic.h"

namespace engine {
class Animator;
class Body;
class RopeCollider;
}  // namespace engine

namespace Vorn {

/// Root component of the "Player" template. Fields: DoNotMoveDistance (0.1; per-frame movement
/// below which the character counts as not moving), charaHolderTr, rigidbody, ropeCollider,
/// normalFaceObj, happyFaceObj, ouchFaceObj, surprisedFaceObj, worriedFaceObj (object paths; the
/// last shows while the walker presses on without getting farther), moveSpeed (1,
/// units/s), charaAngle (30, degrees). Animator "State": 1 walk, 2 fall, 6 die, -1 then "Hug".
/// Main thread only.
class PlayerController final : public engine::Component {
 public:
  static constexpr const char* AnimationStateName = "State";
  std::string TypeName() const override { return "Vorn.PlayerController"; }
  void ReadFields(engine::FieldReader& reader) override;

  /// Waiting: body mass 150, rope collider off (ropes pass through the waiting character).
  void Initialize(float charaMass);
  /// The run: stage mass, rope collider on, and the walking step every frame while the run is on.
  void StartToMove();
  /// Die animation, the ouch face, a middle vibration (OnHapticAsObservable).
  void Die();
  void PlayWalkAnimation();
  void PlayFallAnimation();
  void PlayHugAnimation();
  void PlayDieAnimation();
  /// Model yaw +charaAngle when the character's yaw is within 85..95 degrees, else -charaAngle.
  void AdjustCharaDirection();
  /// The meeting at the goal: stands at `at`, turned towards `lookAt`, at rest, happy.
  void PlaceForHug(const glm::vec3& at, const glm::vec3& lookAt);

  /// The vibrations the character asks for (the stage manager passes them on with its own).
  engine::rx::Observable<StageHaptic> OnHapticAsObservable() const { return haptic_.AsObservable(); }

  engine::Transform* TR() const { return &GetTransform(); }
  engine::Body* rigidbody() const { return rigidbody_.Get(); }
  float DoNotMoveDistance() const { return doNotMoveDistance_; }
  float moveSpeed() const { return moveSpeed_; }
  /// Seconds without progress so far in this run.
  float doNotMoveCounter() const { return doNotMoveCounter_; }

 private:
  void WalkStep();
  void ShowFace(engine::GameObject* face);
  void SetState(int value);

  float doNotMoveDistance_ = 0.1f;
  float moveSpeed_ = 1.0f;
  float charaAngle_ = 30.0f;
  float charaMass_ = 0.5f;
  engine::Ref<engine::Transform> charaHolderTr_;
  engine::Ref<engine::Body> rigidbody_;
  engine::Ref<engine::RopeCollider> ropeCollider_;
  engine::Ref<engine::GameObject> normalFace_, happyFace_, ouchFace_, surprisedFace_, worriedFace_;
  bool worried_ = false;
  engine::Ref<engine::Animator> animator_;
  glm::vec3 prevPos_{0.0f};
  float farthestAlong_ = 0.0f;  // the farthest point reached along the walking direction
  float doNotMoveCounter_ = 0.0f;
  engine::rx::Disposable walking_;
  engine::rx::Subject<StageHaptic> haptic_;
};

}  // namespace Vorn
