// Base of the root component of every scene the scene change opens and closes.
#pragma once

#include <string_view>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/task/task.h"
#include "game/flow/scene_name.h"

namespace Vorn {

/// Sits on the first root object of a scene loaded by SequenceManager::ChangeScene and gives it
/// an asynchronous opening (resources, then "Show") and closing ("Hide", then release). Nothing
/// happens when the component is created. Subclasses that read fields call ReadFields of this
/// base first. Main thread only.
class SceneBase : public engine::Component {
 public:
  /// Which scene this is; the base gives the stored value (None unless a subclass set it).
  virtual SceneName GetSceneName() const { return sceneName_; }
  /// The text of GetSceneName() ("MainGame").
  std::string_view SceneNameString() const { return ToString(GetSceneName()); }
  /// The scene's animator from the editor value "animator"; null when the scene has none.
  engine::Animator* animator() const { return animator_.Get(); }

  /// Opens the scene: OnInitialized(), waits for LoadResources(), plays "Show" on the animator
  /// (if any) to its end, then OnShowAnimationCompleted(). A failure of any step fails the task.
  engine::task::Task<> Initialize();
  /// Closes the scene: plays "Hide" on the animator (if any) to its end, then waits for
  /// ReleaseResources(). A failure of either step fails the task.
  engine::task::Task<> Finalize();

  /// Reads the optional reference "animator".
  void ReadFields(engine::FieldReader& reader) override;

 protected:
  SceneBase() = default;

  /// For subclasses: the value GetSceneName() gives.
  void SetSceneName(SceneName sceneName) { sceneName_ = sceneName; }
  /// Sets the animator (scenes built in code).
  void SetAnimator(engine::Animator* animator);

  /// First step of Initialize(); the base does nothing.
  virtual void OnInitialized() {}
  /// Last step of Initialize(), after "Show"; the base does nothing.
  virtual void OnShowAnimationCompleted() {}
  /// Loads what the scene needs before it shows; the base completes at once.
  virtual engine::task::Task<> LoadResources() { return engine::task::Task<>::Completed(); }
  /// Gives back what LoadResources took; the base completes at once.
  virtual engine::task::Task<> ReleaseResources() { return engine::task::Task<>::Completed(); }

 private:
  void ThrowIfDestroyed(const char* step) const;

  SceneName sceneName_ = SceneName::None;
  engine::Ref<engine::Animator> animator_;
};

}  // namespace Vorn
