// EventSystem: per-finger press state and the dispatch of pointer events.
#include "engine/ui/event_system.h"

#include <algorithm>
#include <map>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/detail/ui_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/screen_overlay.h"

namespace engine {
namespace {

struct Press {
  Ref<GameObject> target;   // the raycast hit
  Ref<GameObject> handler;  // the object that took the down (and may take the click)
  Ref<GameObject> drag;     // the object that takes drags
  glm::vec2 pressPosition{0.0f};
  bool dragging = false;
  bool eligibleForClick = true;
};

struct State {
  bool enabled = true;
  float dragThreshold = 10.0f;
  std::map<int, Press> presses;
};

State& S() {
  static State s;
  return s;
}

// Live handlers on one object, held by reference: a handler may destroy its own object.
std::vector<Ref<Component>> HandlersOn(GameObject* go) {
  std::vector<Ref<Component>> out;
  if (!go) return out;
  for (auto& c : go->Components())
    if (dynamic_cast<PointerHandler*>(c.get()) && c->IsActiveAndEnabled()) out.push_back(c->GetRef<Component>());
  return out;
}

template <class Pred>
GameObject* FirstUpwards(GameObject* from, Pred pred) {
  for (Transform* t = from ? &from->GetTransform() : nullptr; t; t = t->Parent()) {
    GameObject& go = t->GetGameObject();
    for (auto& c : go.Components()) {
      auto* h = dynamic_cast<PointerHandler*>(c.get());
      if (h && c->IsActiveAndEnabled() && pred(*h)) return &go;
    }
  }
  return nullptr;
}

GameObject* PressHandlerFor(GameObject* hit) {
  return FirstUpwards(hit, [](PointerHandler&) { return true; });
}

template <class Fn>
void Send(GameObject* go, Fn fn) {
  // Every handler live when the event arrives gets it, even when an earlier one (a button hiding
  // its own screen) turns the object off; one destroyed meanwhile is skipped.
  for (auto& ref : HandlersOn(go))
    if (Component* c = ref.Get()) fn(*dynamic_cast<PointerHandler*>(c));
}

template <class Fn>
void SendIf(GameObject* go, bool (PointerHandler::*wants)() const, Fn fn) {
  for (auto& ref : HandlersOn(go))
    if (Component* c = ref.Get(); c && c->IsActiveAndEnabled()) {
      auto* h = dynamic_cast<PointerHandler*>(c);
      if ((h->*wants)()) fn(*h);
    }
}

GameObject* TopHit(glm::vec2 p) {
  Graphic* g = ui_detail::UiSystem::RaycastTop(p);
  return g ? &g->GetGameObject() : nullptr;
}

PointerEvent MakeEvent(const Touch& t, const Press& p) {
  PointerEvent e;
  e.fingerId = t.fingerId;
  e.position = t.position;
  e.pressPosition = p.pressPosition;
  e.delta = t.deltaPosition;
  e.pressTarget = p.target.Get();
  return e;
}

void Release(const Touch& t, Press& p, bool canceled) {
  PointerEvent e = MakeEvent(t, p);
  GameObject* handler = p.handler.Get();
  Send(handler, [&](PointerHandler& h) { h.OnPointerUp(e); });
  if (!canceled && p.eligibleForClick && handler && PressHandlerFor(TopHit(t.position)) == handler)
    Send(p.handler.Get(), [&](PointerHandler& h) { h.OnPointerClick(e); });
  if (p.dragging) SendIf(p.drag.Get(), &PointerHandler::WantsDrag, [&](PointerHandler& h) { h.OnEndDrag(e); });
}

void DropAllPresses() {
  auto presses = std::move(S().presses);
  S().presses.clear();
  for (auto& [id, p] : presses) {
    Touch t;
    t.fingerId = id;
    t.position = p.pressPosition;
    Release(t, p, true);
  }
}

}  // namespace

bool EventSystem::IsEnabled() { return S().enabled; }

void EventSystem::SetEnabled(bool on) {
  if (S().enabled && !on) DropAllPresses();
  S().enabled = on;
}

float EventSystem::DragThreshold() { return S().dragThreshold; }
void EventSystem::SetDragThreshold(float points) { S().dragThreshold = std::max(0.0f, points); }

std::vector<Graphic*> EventSystem::RaycastAll(glm::vec2 p) { return ui_detail::UiSystem::RaycastAll(p); }

bool EventSystem::IsPointerOverUI(glm::vec2 p) { return TopHit(p) != nullptr; }


GameObject* EventSystem::PressedObject(int fingerId) {
  auto it = S().presses.find(fingerId);
  return it == S().presses.end() ? nullptr : it->second.handler.Get();
}

void EventSystem::ClaimTouches() {
  ScreenOverlay::Refresh();
  Canvas::LayoutAll();
  if (!S().enabled) return;
  // Copied: a claim rebuilds the list being walked.
  const std::vector<Touch> touches = Input::Touches();
  for (const Touch& t : touches)
    if (t.phase == TouchPhase::Began && t.owner == TouchLayer::World && TopHit(t.position))
      Input::Claim(t.fingerId, TouchLayer::Canvas);
}

void EventSystem::Process() {
  ScreenOverlay::Refresh();
  Canvas::LayoutAll();
  if (!S().enabled) return;
  InputField::ProcessFocused();
  auto& presses = S().presses;
  for (const Touch& t : Input::Touches()) {
    // Only the fingers the UI claimed: the GUI's are its own, the world's went down beside the UI.
    if (t.owner != TouchLayer::Canvas) continue;
    if (t.phase == TouchPhase::Began) {
      if (auto old = presses.find(t.fingerId); old != presses.end()) {
        Press p = old->second;
        presses.erase(old);
        Release(t, p, true);
      }
      Press p;
      GameObject* hit = TopHit(t.position);
      p.target = hit ? hit->GetRef() : Ref<GameObject>();
      GameObject* handler = PressHandlerFor(hit);
      p.handler = handler ? handler->GetRef() : Ref<GameObject>();
      GameObject* drag = FirstUpwards(hit, [](PointerHandler& h) { return h.WantsDrag(); });
      p.drag = drag ? drag->GetRef() : Ref<GameObject>();
      p.pressPosition = t.position;
      presses[t.fingerId] = p;
      PointerEvent e = MakeEvent(t, p);
      Send(handler, [&](PointerHandler& h) { h.OnPointerDown(e); });
      continue;
    }
    auto it = presses.find(t.fingerId);
    if (it == presses.end()) continue;
    Press& p = it->second;
    if (t.phase == TouchPhase::Moved) {
      PointerEvent e = MakeEvent(t, p);
      if (!p.dragging && p.drag.Get() && glm::distance(t.position, p.pressPosition) > S().dragThreshold) {
        p.dragging = true;
        // A drag taken by another object (a list around a button) ends the button's press.
        if (p.drag.Get() != p.handler.Get()) {
          Send(p.handler.Get(), [&](PointerHandler& h) { h.OnPointerUp(e); });
          p.handler = {};
          p.eligibleForClick = false;
        }
        SendIf(p.drag.Get(), &PointerHandler::WantsDrag, [&](PointerHandler& h) { h.OnBeginDrag(e); });
      }
      if (p.dragging) SendIf(p.drag.Get(), &PointerHandler::WantsDrag, [&](PointerHandler& h) { h.OnDrag(e); });
    } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
      Press done = p;
      presses.erase(it);
      Release(t, done, t.phase == TouchPhase::Canceled);
    }
  }
  if (float steps = Input::ScrollDelta(); steps != 0) {
    GameObject* target =
        FirstUpwards(TopHit(Input::ScrollPosition()), [](PointerHandler& h) { return h.WantsScroll(); });
    PointerEvent e;
    e.position = Input::ScrollPosition();
    e.scrollDelta = steps;
    SendIf(target, &PointerHandler::WantsScroll, [&](PointerHandler& h) { h.OnScroll(e); });
  }
}

void EventSystem::Reset() {
  S().presses.clear();
  S().enabled = true;
  S().dragThreshold = 10.0f;
}

}  // namespace engine
