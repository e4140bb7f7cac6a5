// Component hook ordering, deferred destruction and pending Start calls.
#include "engine/core/detail/object_lifecycle.h"

#include <exception>
#include <string>
#include <unordered_set>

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
    Log::Exception(std::string(hook) + " of " + c.TypeName() + " on '" + c.GetGameObject().Name() + "': " + e.what());
  } catch (...) {
    Log::Exception(std::string(hook) + " of " + c.TypeName() + " on '" + c.GetGameObject().Name() + "' threw");
  }
}

void ObjectLifecycle::Activate(Component& c) {
  if (c.IsDestroying()) return;
  if (!c.awoken_) {
    c.awoken_ = true;
    Guard(c, "Awake", [&] { c.Awake(); });
  }
  // Awake may have disabled or destroyed the component or deactivated the object.
  if (c.enabled_ && !c.enabledCalled_ && !c.IsDestroying() && c.GetGameObject().IsActiveInHierarchy()) {
    c.enabledCalled_ = true;
    Guard(c, "OnEnable", [&] { c.OnEnable(); });
    if (!c.started_) gPendingStart.push_back(c.GetRef());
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
  auto children = go.GetTransform().Children();
  for (auto* child : children)
    if (child->GetGameObject().activeSelf_) PropagateActive(child->GetGameObject(), nowActive);
}

void ObjectLifecycle::FinishConstruction(GameObject& root) {
  // Clear the flag on the whole tree first so hooks that reach siblings find them ready.
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    g->constructing_ = false;
    for (auto* c : g->GetTransform().Children()) stack.push_back(&c->GetGameObject());
  }
  if (root.IsActiveInHierarchy()) PropagateActive(root, true);
}

void ObjectLifecycle::QueueDestroy(GameObject& go) {
  if (go.IsDestroying()) return;
  // Only the object is flagged: descendants read it through their ancestors, so a child moved
  // out before the end of the frame survives as an ordinary object.
  go.destroying_ = true;
  gPendingDestroyObjects.push_back(go.GetRef());
}

void ObjectLifecycle::QueueDestroy(Component& c) {
  if (c.IsDestroying()) return;
  if (&c == static_cast<Component*>(&c.GetGameObject().GetTransform())) {
    Log::Error("Destroying the Transform component is not allowed; destroy its object instead.");
    return;
  }
  c.destroying_ = true;
  gPendingDestroyComponents.push_back(c.GetRef());
}

void ObjectLifecycle::DestroyNow(GameObject& go) {
  if (go.lifetime_.IsEnded()) return;  // already destroyed by a hook of an outer destroy
  // Every object of the tree stays pinned until all hooks and lifetime callbacks have run: a hook
  // may DestroyImmediate a sibling or attach new objects to the dying tree.
  std::vector<std::shared_ptr<GameObject>> order;
  std::unordered_set<GameObject*> seen;
  auto collect = [&] {
    std::vector<GameObject*> stack{&go};
    while (!stack.empty()) {
      GameObject* g = stack.back();
      stack.pop_back();
      if (seen.insert(g).second) {
        order.push_back(g->shared_from_this());
        g->destroying_ = true;
      }
      auto& ch = g->GetTransform().Children();
      for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(&(*it)->GetGameObject());
    }
  };
  collect();
  for (size_t i = 0; i < order.size(); ++i) {
    GameObject* g = order[i].get();
    if (!g->lifetime_.IsEnded()) {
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
    if (i + 1 == order.size()) collect();  // objects the hooks attached to the tree
  }
  std::vector<std::shared_ptr<GameObject>> owners;
  for (auto& p : order) {
    GameObject* g = p.get();
    Transform* parent = g->GetTransform().parent_;
    // The tree's own root, and anything a hook moved out of the tree, leave their parent's list.
    if (g == &go || (parent && !seen.count(&parent->GetGameObject()))) g->GetTransform().DetachFromParent();
    if (g->scene_) owners.push_back(g->scene_->Release(g));
  }
  // Transform pointers die with their objects; break the links before release.
  for (auto& p : order) {
    p->GetTransform().children_.clear();
    p->GetTransform().parent_ = nullptr;
    p->scene_ = nullptr;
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
      if (!c || c->GetGameObject().IsDestroying()) continue;
      auto keep = c->shared_from_this();
      Deactivate(*c);
      if (c->awoken_) Guard(*c, "OnDestroy", [&] { c->OnDestroy(); });
      c->lifetime_.End();
      auto& list = c->GetGameObject().components_;
      std::erase_if(list, [c](auto& p) { return p.get() == c; });
    }
    auto objs = std::move(gPendingDestroyObjects);
    gPendingDestroyObjects.clear();
    for (auto& r : objs)
      if (GameObject* g = r.Get()) DestroyNow(*g);
  }
}

void ObjectLifecycle::RunPendingStarts() {
  // Components made by a Start get theirs in the same pass, before any update reaches them.
  while (!gPendingStart.empty()) {
    auto pending = std::move(gPendingStart);
    gPendingStart.clear();
    for (auto& r : pending) {
      Component* c = r.Get();
      if (!c || c->started_ || c->IsDestroying()) continue;
      // Disabled again before its first frame: Start waits for the next enable.
      if (!c->IsActiveAndEnabled()) continue;
      c->started_ = true;
      Guard(*c, "Start", [&] { c->Start(); });
    }
  }
}

void ObjectLifecycle::Clear() {
  gPendingStart.clear();
  gPendingDestroyObjects.clear();
  gPendingDestroyComponents.clear();
}

}  // namespace engine
