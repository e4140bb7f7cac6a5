// Object search over every loaded scene.
#include "engine/core/find.h"

namespace engine {

std::vector<GameObject*> AllLiveObjects() {
  std::vector<GameObject*> out;
  for (Scene* s : SceneManager::GetLoadedScenes()) {
    auto objs = s->AllObjects();
    out.insert(out.end(), objs.begin(), objs.end());
  }
  auto kept = SceneManager::DontDestroyOnLoadScene()->AllObjects();
  out.insert(out.end(), kept.begin(), kept.end());
  return out;
}

GameObject* FindGameObject(std::string_view name) {
  for (GameObject* go : AllLiveObjects())
    if (!go->IsDestroying() && go->IsActiveInHierarchy() && go->Name() == name) return go;
  return nullptr;
}

std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  for (GameObject* go : AllLiveObjects())
    if (!go->IsDestroying() && go->IsActiveInHierarchy() && go->CompareTag(tag)) out.push_back(go);
  return out;
}

}  // namespace engine
