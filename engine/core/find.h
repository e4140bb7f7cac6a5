// Finding objects and components across every loaded scene.
#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"

namespace engine {

/// Every live object of every loaded scene and the keep-across-loads scene, in hierarchy order.
std::vector<GameObject*> AllLiveObjects();

/// First T on an active object (or any object when includeInactive) of any loaded scene.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  for (GameObject* go : AllLiveObjects()) {
    if (go->IsDestroying() || (!includeInactive && !go->IsActiveInHierarchy())) continue;
    if (auto* t = go->GetComponent<T>()) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  for (GameObject* go : AllLiveObjects()) {
    if (go->IsDestroying() || (!includeInactive && !go->IsActiveInHierarchy())) continue;
    for (auto* t : go->GetComponents<T>()) out.push_back(t);
  }
  return out;
}

/// First active object with this name in any loaded scene; null when none.
GameObject* FindGameObject(std::string_view name);
/// Active objects with this tag.
std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

}  // namespace engine
