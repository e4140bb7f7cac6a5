// The character checker: the custom character in its two body types, every animation of its
// animator playable from a list.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/debug/checker_touch_control.h"

namespace engine {
class Animator;
}

namespace Vorn {

class VornCustomCharacterController;
class VornCustomCharacterCheckerUI;

/// Root component of the scene "CharacterChecker" (`vorn --scene CharacterChecker`). Fields:
/// characterController, animatorController (the Animator whose clips are listed; else the
/// character's), ui. On Start: the character shows the body of its type, the touch handling and
/// the camera manager start, and the list gets one row per clip of the animator (our animator's
/// states are its clips), by name; choosing a row plays the state of that name on layer 0 from
/// the start. The small and tall buttons (one click per 30 frames each) set the type to Small (1)
/// or Tall (2) and show that body. Main thread only.
class VornCustomCharacterCheckerScene final : public engine::Component {
 public:
  static constexpr const char* kSceneName = "CharacterChecker";
  std::string TypeName() const override { return "Vorn.VornCustomCharacterCheckerScene"; }
  void ReadFields(engine::FieldReader& reader) override;

  /// The clip names the list was made from, in the animator's order.
  const std::vector<std::string>& AnimationClips() const { return animationClips_; }
  const CheckerTouchControl& TouchControl() const { return touch_; }

 protected:
  void Start() override;

 private:
  engine::Animator* AnimatorController() const;

  engine::Ref<VornCustomCharacterController> characterController_;
  engine::Ref<engine::Animator> animatorController_;
  engine::Ref<VornCustomCharacterCheckerUI> ui_;
  std::vector<std::string> animationClips_;
  CheckerTouchControl touch_;
};

}  // namespace Vorn
