// The one way scenes change: fade out, close the old scene, load and open the new one, fade in.
#pragma once

#include "engine/core/ref.h"
#include "engine/task/task.h"
#include "framework/core/singleton_class.h"
#include "game/flow/scene_base.h"
#include "game/flow/scene_name.h"

namespace Vorn {

/// Plain singleton that remembers the scene a change started from and the scene it opened.
/// Main thread only.
class SequenceManager : public KQ::SingletonClass<SequenceManager> {
 public:
  /// Used in the singleton's log line.
  static constexpr std::string_view FullTypeName = "Vorn.SequenceManager";

  /// Registers its reset with engine::EngineReset: a change cut off by a shutdown must not keep
  /// the next run's changes refused.
  SequenceManager();

  /// The active scene when the latest change began; None when its name is no SceneName member.
  SceneName PrevSceneName() const { return prevSceneName_; }
  bool IsPrevSceneNone() const { return prevSceneName_ == SceneName::None; }
  /// The scene component the latest completed change opened; null before the first change and
  /// once that scene is gone.
  SceneBase* CurrentScene() const { return currentScene_.Get(); }
  /// A change is running (from its start to its fade-in's end or its failure).
  bool IsChanging() const { return changing_; }

  /// Changes to `sceneName`: records PrevSceneName; with showLoading fades out; closes the current
  /// scene; loads the new one in single mode; opens the SceneBase on its first root object; stores
  /// it as the current scene; with showLoading fades in. A failing step fails the task (its message
  /// names the scene and the step) and the later steps do not run: the current scene stays as it
  /// was and, after a fade-out, the overlay stays up. Callers start it and call Forget(), which
  /// logs a failure.
  engine::task::Task<> ChangeScene(SceneName sceneName, bool showLoading);

 private:
  SceneName prevSceneName_ = SceneName::None;
  bool changing_ = false;  // one change at a time: a second would close the same scene twice
  engine::Ref<SceneBase> currentScene_;
};

}  // namespace Vorn
