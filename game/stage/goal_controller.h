// The goal: the partner who waits there, the goal area, and the meeting when the character arrives.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Animator;
class Collider;
}  // namespace engine

namespace Vorn {

/// Fields (object paths): collider (the goal area, a trigger), charaTr (the partner),
/// leftPlayerPosTr, rightPlayerPosTr (where the two stand when they meet), comeHereBalloonObj.
/// The partner's animator takes "State" 1 idle, 3 failed, and plays "Hug". Main thread only.
class GoalController final : public engine::Component {
 public:
  static constexpr const char* AnimationStateName = "State";
  std::string TypeName() const override { return "Vorn.GoalController"; }
  void ReadFields(engine::FieldReader& reader) override;

  /// Finds the partner's animator and arms the goal area (once).
  void Initialize();
  void PlayIdleAnimation();
  void PlayHugAnimation();
  /// "State" 3 and the balloon hidden.
  void PlayFailedAnimation();

  engine::Transform* charaTr() const { return charaTr_.Get(); }
  engine::GameObject* comeHereBalloonObj() const { return balloon_.Get(); }

 private:
  void OnPlayerEnter(engine::Collider& player);

  engine::Ref<engine::Collider> collider_;
  engine::Ref<engine::Transform> charaTr_;
  engine::Ref<engine::Transform> leftPlayerPosTr_;
  engine::Ref<engine::Transform> rightPlayerPosTr_;
  engine::Ref<engine::GameObject> balloon_;
  engine::Ref<engine::Animator> animator_;
  bool armed_ = false;
};

}  // namespace Vorn
