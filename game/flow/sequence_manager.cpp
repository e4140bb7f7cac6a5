// SequenceManager: the scene change's steps in order, each waiting on the one before.
#include "game/flow/sequence_manager.h"

#include <string>

#include "engine/core/engine_reset.h"
#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/task/cancellation.h"
#include "game/flow/detail/load_scene_task.h"
#include "game/flow/transition_manager.h"

namespace Vorn {
namespace {

// The scene component the change opens: the SceneBase on the first root object of that scene.
SceneBase* FindSceneComponent(const std::string& name) {
  engine::Scene* scene = engine::SceneManager::GetSceneByName(name);
  if (!scene) throw engine::InvalidOperationError("the loaded scene is not in the scene list");
  const auto& roots = scene->GetRootGameObjects();
  if (roots.empty()) throw engine::InvalidOperationError("the scene has no root object");
  auto* component = roots.front()->GetComponent<SceneBase>();
  if (!component)
    throw engine::InvalidOperationError("its first root object '" + roots.front()->Name() + "' has no SceneBase");
  return component;
}

}  // namespace

SequenceManager::SequenceManager() {
  engine::EngineReset::Register("Vorn.SequenceManager", [] {
    SequenceManager& self = Instance();
    self.prevSceneName_ = SceneName::None;
    self.changing_ = false;
    self.currentScene_ = {};
  });
}

engine::task::Task<> SequenceManager::ChangeScene(SceneName sceneName, bool showLoading) {
  const std::string name(ToString(sceneName));
  if (changing_) {
    engine::Log::Warning("ChangeScene(" + name + ") ignored: a scene change is already running");
    co_return;
  }
  changing_ = true;
  struct ClearOnExit {
    bool& flag;
    ~ClearOnExit() { flag = false; }
  } clearOnExit{changing_};
  const char* step = "reading the active scene";
  try {
    prevSceneName_ = ParseSceneName(engine::SceneManager::GetActiveScene()->Name());
    if (showLoading) {
      step = "the fade-out";
      co_await TransitionManager::FadeOut();
    }
    if (SceneBase* current = currentScene_.Get()) {
      step = "closing the current scene";
      co_await current->Finalize();
    }
    step = "loading the scene";
    co_await detail::LoadSceneSingle(name);
    step = "finding the scene component";
    engine::Ref<SceneBase> next = FindSceneComponent(name)->GetRef<SceneBase>();
    step = "opening the scene";
    co_await next->Initialize();
    currentScene_ = next;
    if (showLoading) {
      step = "the fade-in";
      co_await TransitionManager::FadeIn();
    }
  } catch (const engine::task::OperationCanceled&) {
    throw;  // a cancellation stays one (and is never logged)
  } catch (const std::exception& e) {
    throw engine::InvalidOperationError("ChangeScene(" + name + ") failed at " + step + ": " + e.what());
  }
}

}  // namespace Vorn
