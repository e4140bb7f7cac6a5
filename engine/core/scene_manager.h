// Loading, unloading and listing scenes; the active scene.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/async_operation.h"
#include "engine/core/result.h"

namespace engine {

class Scene;

enum class LoadSceneMode { Single, Additive };

/// Process-wide scene list. Scenes are data files `<scene dir>/<name>.json` or code builders
/// registered by name. Main thread only.
class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;

  /// The scene new objects go into. Never null after Init.
  static Scene* GetActiveScene();
  /// Makes a loaded scene active; false when it is not loaded.
  static bool SetActiveScene(Scene* scene);
  /// Loaded scenes in load order (the keep-across-loads scene is not listed).
  static std::vector<Scene*> GetLoadedScenes();
  static Scene* GetSceneByName(const std::string& name);
  /// The hidden scene of objects kept across single-mode loads.
  static Scene* DontDestroyOnLoadScene();

  /// Starts loading a scene. The load happens at the end of this frame (in single mode every other
  /// scene is unloaded first, except the kept objects); the operation completes at the start of
  /// the next frame. A missing or malformed scene, or a name that is no content name (see
  /// ContentPaths::CheckName), completes with an error and changes nothing.
  static AsyncOperationPtr LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  /// Unloads a loaded scene at the end of this frame.
  static AsyncOperationPtr UnloadSceneAsync(Scene* scene);
  /// Creates an empty loaded scene at once (tests, tools).
  static Scene* CreateScene(const std::string& name);

  /// Scenes built in code take precedence over files of the same name.
  static void RegisterBuilder(const std::string& name, Builder builder);
  /// Scene files that live elsewhere than the scenes folder (an open bundle): `read` gives the
  /// scene file's text when the load runs, or why it cannot; `source` names it in messages. Taken
  /// after builders and before the scenes folder. Registering a name again replaces it.
  using SceneText = std::function<Result<std::string>()>;
  static void RegisterSceneSource(const std::string& name, SceneText read, std::string source);
  static void UnregisterSceneSource(const std::string& name);
  static bool HasScene(const std::string& name);
  /// Names of the scene files in the scenes folder and of the scenes built in code, sorted.
  static std::vector<std::string> SceneNames();

  /// Called after a scene has finished loading (its objects are awake).
  static int AddSceneLoadedListener(std::function<void(Scene&, LoadSceneMode)> listener);
  static void RemoveSceneLoadedListener(int id);

  /// Runtime: sets up the initial empty scene and hooks into the frame.
  static void Init();
  /// Runtime and tests: destroys every scene and object at once.
  static void Shutdown();
  /// Runtime: applies requested loads and unloads (end of frame) and completes them (next frame).
  static void ProcessEndOfFrame();
  static void ProcessStartOfFrame();
};

}  // namespace engine
