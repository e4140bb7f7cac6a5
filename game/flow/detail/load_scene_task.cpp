// LoadSceneSingle over the scene manager's asynchronous operation.
#include "game/flow/detail/load_scene_task.h"

#include "engine/core/errors.h"
#include "engine/core/scene_manager.h"
#include "engine/task/task_completion_source.h"

namespace Vorn::detail {

namespace {

engine::task::Task<> LoadScene(const std::string& name, engine::LoadSceneMode mode) {
  engine::task::TaskCompletionSource<> done;
  engine::SceneManager::LoadSceneAsync(name, mode)->OnCompleted([done, name](engine::AsyncOperation& op) {
    if (op.Succeeded())
      done.TrySetResult();
    else
      done.TrySetException(std::make_exception_ptr(
          engine::InvalidOperationError("The scene '" + name + "' could not be loaded: " + op.GetError())));
  });
  return done.GetTask();
}

}  // namespace

engine::task::Task<> LoadSceneSingle(const std::string& name) { return LoadScene(name, engine::LoadSceneMode::Single); }

engine::task::Task<> LoadSceneAdditive(const std::string& name) {
  return LoadScene(name, engine::LoadSceneMode::Additive);
}

}  // namespace Vorn::detail
