// A loaded scene: the owner of its objects and the order of its roots.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class GameObject;

/// A scene owns every object in it. Created and destroyed by SceneManager. Main thread only.
class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return name_; }
  /// True between the end of its load and the start of its unload.
  bool IsLoaded() const { return loaded_; }
  /// Root objects in sibling order (objects being destroyed included until the end of the frame).
  const std::vector<GameObject*>& GetRootGameObjects() const { return roots_; }
  int RootCount() const { return static_cast<int>(roots_.size()); }
  /// Every object of the scene, roots first then descendants, in hierarchy order.
  std::vector<GameObject*> AllObjects() const;
  /// Scene manager only.
  void SetLoaded(bool loaded) { loaded_ = loaded; }

 private:
  friend class GameObject;
  friend class Transform;
  friend class SceneManager;
  friend class ObjectLifecycle;

  void Adopt(std::shared_ptr<GameObject> object);
  std::shared_ptr<GameObject> Release(GameObject* object);
  void AddRoot(GameObject* object);
  void RemoveRoot(GameObject* object);

  std::string name_;
  bool loaded_ = false;
  std::unordered_map<GameObject*, std::shared_ptr<GameObject>> owned_;
  std::vector<GameObject*> roots_;
};

}  // namespace engine
