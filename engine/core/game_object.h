// Scene objects: a name, tag, layer, active flag, a Transform and components.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/lifetime.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace engine {

class Scene;

/// An object in a scene. Owned by its Scene; code holds raw pointers only within a frame and
/// Ref<GameObject> beyond it. Main thread only.
class GameObject final : public std::enable_shared_from_this<GameObject> {
 public:
  /// Creates an active object, as a child of parent or as a root of the active scene.
  static GameObject* Create(const std::string& name = "GameObject", Transform* parent = nullptr);
  ~GameObject();

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  /// Layer number 0..31.
  int Layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool IsActiveSelf() const { return activeSelf_; }
  /// Active itself and every ancestor active.
  bool IsActiveInHierarchy() const;
  void SetActive(bool active);

  Transform& GetTransform() const { return *transform_; }
  /// The scene that owns this object (null only while it is being destroyed).
  Scene* GetScene() const { return scene_; }
  /// Ends when the object is destroyed.
  const Lifetime& GetLifetime() const { return lifetime_; }
  /// True once Destroy was requested for this object or an ancestor.
  bool IsDestroying() const;
  Ref<GameObject> GetRef() { return Ref<GameObject>(weak_from_this(), this, lifetime_); }

  /// Adds a component constructed with args; Awake/OnEnable run at once when the object is active.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_shared<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    AddComponent(std::shared_ptr<Component>(std::move(c)));
    return raw;
  }
  Component* AddComponent(std::shared_ptr<Component> component);

  /// First component of type T on this object (null when none); components being destroyed count
  /// until the end of the frame.
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  /// First T on this object or a descendant, depth first; inactive objects are skipped unless asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !IsActiveInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto* child : transform_->Children())
      if (auto* t = child->GetGameObject().template GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  /// Every T on this object and its descendants, depth first.
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  /// First T on this object or an ancestor.
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->Parent())
      if (auto* c = t->GetGameObject().template GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::shared_ptr<Component>>& Components() const { return components_; }

 private:
  friend class Scene;
  friend class Transform;
  friend class Component;
  friend class ObjectLifecycle;
  friend class SceneManager;
  friend void DontDestroyOnLoad(GameObject*);

  GameObject() = default;
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !IsActiveInHierarchy()) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto* child : transform_->Children()) child->GetGameObject().CollectInChildren(out, includeInactive);
  }
  /// Runs enable/disable hooks after the hierarchy-active state may have changed.
  void OnHierarchyActiveChanged(bool wasActive);
  /// Moves this object (and its descendants) to another scene's ownership.
  void MoveToScene(Scene* scene, bool asRoot);

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool destroying_ = false;
  bool constructing_ = false;  // built from a file: hooks wait until the whole tree exists
  Scene* scene_ = nullptr;
  Transform* transform_ = nullptr;
  std::vector<std::shared_ptr<Component>> components_;
  Lifetime lifetime_ = Lifetime::Create();
};

/// Destroys an object (with its descendants) or a component at the end of the frame.
void Destroy(GameObject* object);
void Destroy(Component* component);
/// Destroys at once. Use only outside hooks of the object itself.
void DestroyImmediate(GameObject* object);
/// Keeps a root object (moved to root if needed) alive across single-mode scene loads.
void DontDestroyOnLoad(GameObject* object);

}  // namespace engine
