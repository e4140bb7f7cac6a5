// A single-mode scene load as a task, shared by the scene change and the fade-and-load.
#pragma once

#include <string>

#include "engine/task/task.h"

namespace Vorn::detail {

/// Loads the scene `name` in single mode; the task succeeds once the load is complete and fails
/// with engine::InvalidOperationError (naming the scene and the reason) when it cannot be loaded.
engine::task::Task<> LoadSceneSingle(const std::string& name);
/// The same in additive mode: the scene is loaded beside the ones already open.
engine::task::Task<> LoadSceneAdditive(const std::string& name);

}  // namespace Vorn::detail
