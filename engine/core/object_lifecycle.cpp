// Component hook ordering, deferred destruction and pending Start calls.
#include "engine/core/detail/object_lifecycle.h"

#include <exception>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {
namespace {
std::vector<Ref<Component>> gPendingStart;
std::vector<Ref<GameObject>> gPendingDestroyObjects;
std::vector<Ref<Component>> gPendingDestroyComponents;
}  // namespace

template <class F>
void ObjectLifecycle::Guard(Component& c, const char* hook, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Log::Exception(std::string(hook) + " of " + c.TypeName() + " on '" + c.gameObject().name() + "': " + e.what());
  } catch (...) {
    Log::Exception(std::string(hook) + " of " + c.TypeName() + " on '" + c.gameObject().name() + "' threw");
  }
}

void ObjectLifecycle::Activate(Component& c) {
  if (c.destroying_) return;
  if (!c.awoken_) {
    c.awoken_ = true;
    Guard(c, "Awake", [&] { c.Awake(); });
  }
  // Awake may have disabled or destroyed the component or deactivated the object.
  if (c.enabled_ && !c.enabledCalled_ && !c.destroying_ && c.gameObject().activeInHierarchy()) {
    c.enabledCalled_ = true;
    Guard(c, "OnEnable", [&] { c.OnEnable(); });
    if (!c.started_) gPendingStart.push_back(c.ref());
  }
}

void ObjectLifecycle::Deactivate(Component& c) {
  if (!c.enabledCalled_) return;
  c.enabledCalled_ = false;
  Guard(c, "OnDisable", [&] { c.OnDisable(); });
}

void ObjectLifecycle::PropagateActive(GameObject& go, bool nowActive) {
  if (go.constructing_) return;
  auto comps = go.components_;  // hooks may add components
  for (auto& c : comps) {
    if (nowActive)
      Activate(*c);
    else
      Deactivate(*c);
  }
  auto children = go.transform().children();
  for (auto* child : children)
    if (child->gameObject().activeSelf_) PropagateActive(child->gameObject(), nowActive);
}

void ObjectLifecycle::FinishConstruction(GameObject& root) {
  // Clear the flag on the whole tree first so hooks that reach siblings find them ready.
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    g->constructing_ = false;
    for (auto* c : g->transform().children()) stack.push_back(&c->gameObject());
  }
  if (root.activeInHierarchy()) PropagateActive(root, true);
}

void ObjectLifecycle::QueueDestroy(GameObject& go) {
  if (go.destroying_) return;
  std::vector<GameObject*> stack{&go};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    g->destroying_ = true;
    for (auto& c : g->components_) c->destroying_ = true;
    for (auto* c : g->transform().children()) stack.push_back(&c->gameObject());
  }
  gPendingDestroyObjects.push_back(go.ref());
}

void ObjectLifecycle::QueueDestroy(Component& c) {
  if (c.destroying_) return;
  if (&c == static_cast<Component*>(&c.gameObject().transform())) {
    Log::Error("Destroying the Transform component is not allowed; destroy its object instead.");
    return;
  }
  c.destroying_ = true;
  gPendingDestroyComponents.push_back(c.ref());
}

void ObjectLifecycle::DestroyNow(GameObject& go) {
  // Keep the object alive until every hook and lifetime callback has run.
  auto keep = go.shared_from_this();
  std::vector<GameObject*> order;
  std::vector<GameObject*> stack{&go};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    order.push_back(g);
    g->destroying_ = true;
    auto& ch = g->transform().children();
    for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(&(*it)->gameObject());
  }
  for (GameObject* g : order) {
    auto comps = g->components_;
    for (auto& c : comps) {
      c->destroying_ = true;
      Deactivate(*c);
    }
    for (auto& c : comps)
      if (c->awoken_) Guard(*c, "OnDestroy", [&] { c->OnDestroy(); });
    for (auto& c : comps) c->lifetime_.End();
    g->lifetime_.End();
  }
  std::vector<std::shared_ptr<GameObject>> owners;
  go.transform().DetachFromParent();
  for (GameObject* g : order)
    if (g->scene_) owners.push_back(g->scene_->Release(g));
  // Children's Transform pointers die with their objects; break the links before release.
  for (GameObject* g : order) {
    g->transform().children_.clear();
    g->transform().parent_ = nullptr;
    g->scene_ = nullptr;
  }
  owners.clear();
}

void ObjectLifecycle::ProcessDestroys() {
  // Destroys requested by OnDestroy hooks run in the same pass.
  while (!gPendingDestroyObjects.empty() || !gPendingDestroyComponents.empty()) {
    auto comps = std::move(gPendingDestroyComponents);
    gPendingDestroyComponents.clear();
    for (auto& r : comps) {
      Component* c = r.Get();
      if (!c || c->gameObject().IsDestroying()) continue;
      auto keep = c->shared_from_this();
      Deactivate(*c);
      if (c->awoken_) Guard(*c, "OnDestroy", [&] { c->OnDestroy(); });
      c->lifetime_.End();
      auto& list = c->gameObject().components_;
      std::erase_if(list, [c](auto& p) { return p.get() == c; });
    }
    auto objs = std::move(gPendingDestroyObjects);
    gPendingDestroyObjects.clear();
    for (auto& r : objs)
      if (GameObject* g = r.Get()) DestroyNow(*g);
  }
}

void ObjectLifecycle::RunPendingStarts() {
  auto pending = std::move(gPendingStart);
  gPendingStart.clear();
  for (auto& r : pending) {
    Component* c = r.Get();
    if (!c || c->started_ || c->destroying_) continue;
    if (!c->IsActiveAndEnabled()) {
      // Disabled again before its first frame: Start waits for the next enable.
      continue;
    }
    c->started_ = true;
    Guard(*c, "Start", [&] { c->Start(); });
  }
}

void ObjectLifecycle::Clear() {
  gPendingStart.clear();
  gPendingDestroyObjects.clear();
  gPendingDestroyComponents.clear();
}

}  // namespace engine
