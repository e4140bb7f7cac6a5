// Scene ownership bookkeeping.
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/detail/object_lifecycle.h"
#include "engine/core/game_object.h"

namespace engine {

Scene::~Scene() {
  loaded_ = false;
  // Handles, not pointers: a root's OnDestroy may destroy another root at once.
  std::vector<Ref<GameObject>> roots;
  for (auto* r : roots_) roots.push_back(r->GetRef());
  for (auto& r : roots)
    if (GameObject* g = r.Get(); g && g->GetScene() == this) ObjectLifecycle::DestroyNow(*g);
  // Anything left (an orphan of a failed build) goes without hooks.
  owned_.clear();
}

std::vector<GameObject*> Scene::AllObjects() const {
  std::vector<GameObject*> out;
  std::vector<GameObject*> stack(roots_.rbegin(), roots_.rend());
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    out.push_back(g);
    auto& ch = g->GetTransform().Children();
    for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(&(*it)->GetGameObject());
  }
  return out;
}

void Scene::Adopt(std::shared_ptr<GameObject> object) {
  object->scene_ = this;
  GameObject* raw = object.get();
  owned_[raw] = std::move(object);
}

std::shared_ptr<GameObject> Scene::Release(GameObject* object) {
  auto it = owned_.find(object);
  if (it == owned_.end()) return nullptr;
  auto p = std::move(it->second);
  owned_.erase(it);
  RemoveRoot(object);
  return p;
}

void Scene::AddRoot(GameObject* object) {
  if (std::find(roots_.begin(), roots_.end(), object) == roots_.end()) roots_.push_back(object);
}

void Scene::RemoveRoot(GameObject* object) { std::erase(roots_, object); }

}  // namespace engine
