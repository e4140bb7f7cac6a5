// The full-screen fade overlay that covers scene changes; one for the whole run.
#pragma once

#include <string>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/task/task.h"
#include "game/flow/scene_name.h"

namespace Vorn {

/// Component on the overlay made from the template "TransitionManager" of the built-in resource
/// folder, placed under the engine's ScreenOverlay (kept across loads, touches blocked while the
/// overlay object is active); its animator holds "FadeOut" (covers the screen) and "FadeIn" (uncovers it). The
/// overlay object is inactive while nothing fades. Main thread only.
class TransitionManager final : public engine::Component {
 public:
  static constexpr const char* TemplateName = "TransitionManager";

  std::string TypeName() const override { return "Vorn.TransitionManager"; }

  /// The live overlay; made from the template on first use and kept across scene loads. Null,
  /// with an error logged, when the template is missing or has no TransitionManager on its root.
  static TransitionManager* Instance();

  /// Activates the overlay and plays "FadeOut"; succeeds when the state has played through. Fails
  /// when there is no overlay. Should the overlay's animator stop being active and enabled, the
  /// fade ends there (with a warning) rather than never.
  static engine::task::Task<> FadeOut();
  /// Plays "FadeIn" and, when it has played through, deactivates the overlay and succeeds. An
  /// overlay that is not showing has nothing to uncover: it stays inactive and the task succeeds.
  static engine::task::Task<> FadeIn();
  /// FadeOut(), then loads `sceneName` in single mode; succeeds when the load is complete.
  static engine::task::Task<> FadeOut(SceneName sceneName);

  /// The overlay's animator (editor value "animator").
  engine::Animator* animator() const { return animator_.Get(); }

  void ReadFields(engine::FieldReader& reader) override;

 private:
  static inline engine::Ref<TransitionManager> instance_;
  engine::Ref<engine::Animator> animator_;
};

}  // namespace Vorn
