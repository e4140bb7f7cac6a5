// GameObject creation, activation and destruction entry points.
#include "engine/core/game_object.h"

#include "engine/core/detail/object_lifecycle.h"
#include "engine/core/errors.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"

namespace engine {

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
  Scene* scene = parent ? parent->GetGameObject().GetScene() : SceneManager::GetActiveScene();
  if (!scene) throw InvalidOperationError("No scene to create '" + name + "' in");
  std::shared_ptr<GameObject> go(new GameObject());
  go->name_ = name;
  GameObject* raw = go.get();
  auto t = std::make_shared<Transform>();
  t->gameObject_ = raw;
  t->typeName_ = "Transform";
  raw->transform_ = t.get();
  raw->components_.push_back(std::move(t));
  scene->Adopt(std::move(go));
  if (parent) {
    raw->transform_->parent_ = parent;
    parent->children_.push_back(raw->transform_);
  } else {
    scene->AddRoot(raw);
  }
  if (raw->IsActiveInHierarchy()) ObjectLifecycle::Activate(*raw->transform_);
  return raw;
}

GameObject::~GameObject() = default;

bool GameObject::IsDestroying() const {
  for (const Transform* t = transform_; t; t = t->Parent())
    if (t->GetGameObject().destroying_) return true;
  return false;
}

bool GameObject::IsActiveInHierarchy() const {
  for (const Transform* t = transform_; t; t = t->Parent())
    if (!t->GetGameObject().activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  bool was = IsActiveInHierarchy();
  activeSelf_ = active;
  OnHierarchyActiveChanged(was);
}

void GameObject::OnHierarchyActiveChanged(bool wasActive) {
  bool now = IsActiveInHierarchy();
  if (now != wasActive) ObjectLifecycle::PropagateActive(*this, now);
}

Component* GameObject::AddComponent(std::shared_ptr<Component> component) {
  if (!component) throw ArgumentNullError("component");
  if (component->gameObject_) throw InvalidOperationError("Component is already attached to an object");
  if (dynamic_cast<Transform*>(component.get())) throw InvalidOperationError("An object has exactly one Transform");
  component->gameObject_ = this;
  Component* raw = component.get();
  components_.push_back(std::move(component));
  if (!constructing_ && !IsDestroying() && IsActiveInHierarchy()) ObjectLifecycle::Activate(*raw);
  return raw;
}

void GameObject::MoveToScene(Scene* scene, bool asRoot) {
  if (scene_ == scene) return;
  std::vector<GameObject*> stack{this};
  Scene* from = scene_;
  if (asRoot && !transform_->parent_ && from) from->RemoveRoot(this);
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    auto owner = from ? from->Release(g) : nullptr;
    if (owner) scene->Adopt(std::move(owner));
    for (auto* c : g->GetTransform().Children()) stack.push_back(&c->GetGameObject());
  }
  if (asRoot) scene->AddRoot(this);
}

void Destroy(GameObject* object) {
  if (object) ObjectLifecycle::QueueDestroy(*object);
}

void Destroy(Component* component) {
  if (component) ObjectLifecycle::QueueDestroy(*component);
}

void DestroyImmediate(GameObject* object) {
  if (object) ObjectLifecycle::DestroyNow(*object);
}

void DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  if (object->GetTransform().Parent()) object->GetTransform().SetParent(nullptr, true);
  object->MoveToScene(SceneManager::DontDestroyOnLoadScene(), true);
}

}  // namespace engine
