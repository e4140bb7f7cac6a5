// Scene list, single/additive loads applied at the end of a frame, completions on the next.
#include "engine/core/scene_manager.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/core/file_io.h"
#include "engine/core/content_paths.h"
#include "engine/core/detail/object_builder.h"
#include "engine/core/detail/object_lifecycle.h"
#include "engine/core/engine_reset.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {
namespace {

struct Request {
  std::string name;
  LoadSceneMode mode;
  AsyncOperationPtr op;
  Scene* unload = nullptr;
};

struct State {
  std::vector<std::unique_ptr<Scene>> scenes;
  std::unique_ptr<Scene> kept;
  Scene* active = nullptr;
  std::vector<Request> requests;
  std::vector<std::pair<AsyncOperationPtr, std::string>> completions;
  std::map<std::string, SceneManager::Builder> builders;
  std::map<std::string, std::pair<SceneManager::SceneText, std::string>> sources;
  std::vector<std::pair<int, std::function<void(Scene&, LoadSceneMode)>>> listeners;
  int nextListener = 1;
};

// Never destroyed: pending loads hold callbacks into other modules' statics.
State& S() {
  static auto* s = new State();
  return *s;
}

// Scenes go first, while every module their objects' OnDestroy reaches is still intact.
[[maybe_unused]] const bool kResetRegistered =
    (EngineReset::Register(
         "engine.scenes", [] { SceneManager::Shutdown(); }, ResetStage::Objects),
     true);

// Reads and checks a scene file (from a registered source, else the scenes folder); the nodes
// stay owned by *doc. *sourceName is what messages name.
bool ReadSceneFile(const std::string& name, nlohmann::json* doc, std::string* error, std::string* sourceName) {
  if (auto problem = ContentPaths::CheckName(name); !problem) {
    *error = "Scene name '" + Clipped(name) + "' refused: " + problem.ErrorText();
    return false;
  }
  std::string text;
  std::string path;
  if (auto source = S().sources.find(name); source != S().sources.end()) {
    path = source->second.second;
    auto read = source->second.first();
    if (!read) {
      *error = "Scene '" + Clipped(name) + "' (" + Clipped(path) + "): " + read.ErrorText();
      return false;
    }
    text = std::move(read.Value());
  } else {
    path = (ContentPaths::Scenes() / (name + ".json")).string();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
      *error = "Scene '" + Clipped(name) + "' not found (" + Clipped(path) + ")";
      return false;
    }
    Result<std::string> read = ReadInputFile(path);
    if (!read) {
      *error = "Scene '" + Clipped(name) + "': " + read.ErrorText();
      return false;
    }
    text = std::move(read.Value());
  }
  *sourceName = path;
  *doc = nlohmann::json::parse(text, nullptr, false);
  if (doc->is_discarded()) {
    *error = path + ": not valid JSON";
    return false;
  }
  if (!doc->is_object() || !doc->contains("objects") || !(*doc)["objects"].is_array()) {
    *error = path + ": a scene must be an object with an \"objects\" list";
    return false;
  }
  for (auto& [k, v] : doc->items())
    if (k != "objects" && k != "name") {
      *error = path + ": unknown key '" + k + "'";
      return false;
    }
  return true;
}

void UnloadNow(Scene* scene) {
  auto& s = S();
  for (auto it = s.scenes.begin(); it != s.scenes.end(); ++it) {
    if (it->get() != scene) continue;
    std::unique_ptr<Scene> owned = std::move(*it);
    s.scenes.erase(it);
    if (s.active == scene) s.active = s.scenes.empty() ? nullptr : s.scenes.front().get();
    owned.reset();  // destroys its objects with their hooks
    return;
  }
}

void LoadNow(Request& r) {
  auto& s = S();
  nlohmann::json doc;
  std::string error;
  std::string sourceName;
  auto builder = s.builders.find(r.name);
  if (builder == s.builders.end() && !ReadSceneFile(r.name, &doc, &error, &sourceName)) {
    Log::Error(error);
    s.completions.emplace_back(r.op, error);
    return;
  }
  if (r.mode == LoadSceneMode::Single) {
    ObjectLifecycle::ProcessDestroys();
    while (!s.scenes.empty()) UnloadNow(s.scenes.back().get());
  }
  s.scenes.push_back(std::make_unique<Scene>(r.name));
  Scene* scene = s.scenes.back().get();
  Scene* previousActive = s.active;
  // Objects made while the scene builds (by hooks or builders) belong to it.
  s.active = scene;
  if (builder != s.builders.end()) {
    try {
      builder->second(*scene);
    } catch (const std::exception& e) {
      Log::Exception("Scene '" + Clipped(r.name) + "' builder: " + e.what());
    }
  } else {
    std::vector<const nlohmann::json*> nodes;
    for (auto& n : doc["objects"]) nodes.push_back(&n);
    BuildObjects(nodes, *scene, nullptr, {sourceName, false});
  }
  scene->SetLoaded(true);
  if (r.mode == LoadSceneMode::Additive && previousActive) s.active = previousActive;
  auto listeners = s.listeners;
  for (auto& [id, l] : listeners) l(*scene, r.mode);
  s.completions.emplace_back(r.op, std::string());
}

}  // namespace

Scene* SceneManager::GetActiveScene() { return S().active; }

bool SceneManager::SetActiveScene(Scene* scene) {
  for (auto& sc : S().scenes)
    if (sc.get() == scene && scene->IsLoaded()) {
      S().active = scene;
      return true;
    }
  return false;
}

std::vector<Scene*> SceneManager::GetLoadedScenes() {
  std::vector<Scene*> out;
  for (auto& sc : S().scenes) out.push_back(sc.get());
  return out;
}

Scene* SceneManager::GetSceneByName(const std::string& name) {
  for (auto& sc : S().scenes)
    if (sc->Name() == name) return sc.get();
  return nullptr;
}

Scene* SceneManager::DontDestroyOnLoadScene() {
  auto& s = S();
  if (!s.kept) {
    s.kept = std::make_unique<Scene>("DontDestroyOnLoad");
    s.kept->SetLoaded(true);
  }
  return s.kept.get();
}

AsyncOperationPtr SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  S().requests.push_back({name, mode, op, nullptr});
  return op;
}

AsyncOperationPtr SceneManager::UnloadSceneAsync(Scene* scene) {
  auto op = std::make_shared<AsyncOperation>();
  S().requests.push_back({{}, LoadSceneMode::Additive, op, scene});
  return op;
}

Scene* SceneManager::CreateScene(const std::string& name) {
  auto& s = S();
  s.scenes.push_back(std::make_unique<Scene>(name));
  Scene* scene = s.scenes.back().get();
  scene->SetLoaded(true);
  if (!s.active) s.active = scene;
  return scene;
}

void SceneManager::RegisterBuilder(const std::string& name, Builder builder) {
  S().builders[name] = std::move(builder);
}

void SceneManager::RegisterSceneSource(const std::string& name, SceneText read, std::string source) {
  S().sources[name] = {std::move(read), std::move(source)};
}

void SceneManager::UnregisterSceneSource(const std::string& name) { S().sources.erase(name); }

bool SceneManager::HasScene(const std::string& name) {
  if (S().builders.count(name) || S().sources.count(name)) return true;
  if (!ContentPaths::CheckName(name)) return false;
  std::error_code ec;
  return std::filesystem::is_regular_file(ContentPaths::Scenes() / (name + ".json"), ec);
}

std::vector<std::string> SceneManager::SceneNames() {
  std::set<std::string> names;
  for (auto& [name, builder] : S().builders) names.insert(name);
  for (auto& [name, source] : S().sources) names.insert(name);
  std::error_code ec;
  const auto root = ContentPaths::Scenes();
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
    std::string name = it->path().lexically_relative(root).replace_extension().generic_string();
    if (ContentPaths::CheckName(name)) names.insert(name);
  }
  return {names.begin(), names.end()};
}

int SceneManager::AddSceneLoadedListener(std::function<void(Scene&, LoadSceneMode)> listener) {
  int id = S().nextListener++;
  S().listeners.emplace_back(id, std::move(listener));
  return id;
}

void SceneManager::RemoveSceneLoadedListener(int id) {
  std::erase_if(S().listeners, [id](auto& p) { return p.first == id; });
}

void SceneManager::Init() {
  if (S().scenes.empty()) CreateScene("Untitled");
  DontDestroyOnLoadScene();
}

void SceneManager::Shutdown() {
  auto& s = S();
  s.requests.clear();
  s.completions.clear();
  while (!s.scenes.empty()) UnloadNow(s.scenes.back().get());
  s.kept.reset();
  // Hooks running during the unload may have asked for more loads.
  s.requests.clear();
  s.completions.clear();
  s.active = nullptr;
  ObjectLifecycle::Clear();
}

void SceneManager::ProcessEndOfFrame() {
  auto& s = S();
  ObjectLifecycle::ProcessDestroys();
  // Loads requested by hooks running inside a load wait for the next frame.
  auto requests = std::move(s.requests);
  s.requests.clear();
  for (auto& r : requests) {
    if (r.unload) {
      UnloadNow(r.unload);
      s.completions.emplace_back(r.op, std::string());
    } else {
      LoadNow(r);
    }
  }
  if (!s.active) {
    // Objects always need a scene to go into.
    CreateScene("Untitled");
  }
}

void SceneManager::ProcessStartOfFrame() {
  auto completions = std::move(S().completions);
  S().completions.clear();
  for (auto& [op, error] : completions) op->Complete(error);
}

}  // namespace engine
