// ScreenOverlay: the lazily made overlay object and its touch blocker.
#include "engine/ui/screen_overlay.h"

#include <set>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {
Ref<GameObject> gRoot;
Ref<GameObject> gBlocker;
std::set<const void*>& Holders() {
  static std::set<const void*> h;
  return h;
}

GameObject& Make() {
  if (GameObject* live = gRoot.Get()) return *live;
  GameObject* go = GameObject::Create("ScreenOverlay");
  go->AddComponent<RectTransform>();
  auto* canvas = go->AddComponent<Canvas>();
  canvas->SetSortingOrder(Canvas::kTopmostSortingOrder);
  go->AddComponent<CanvasScaler>();
  GameObject* blocker = GameObject::Create("Blocker", &go->GetTransform());
  auto* rt = blocker->AddComponent<RectTransform>();
  rt->SetAnchors({0, 0}, {1, 1});
  rt->SetSizeDelta({0, 0});
  auto* image = blocker->AddComponent<UiImage>();
  image->SetColor(Color::Clear());
  blocker->SetActive(false);
  DontDestroyOnLoad(go);
  gRoot = go->GetRef();
  gBlocker = blocker->GetRef();
  return *go;
}
}  // namespace

Transform& ScreenOverlay::Root() { return Make().GetTransform(); }

Canvas& ScreenOverlay::GetCanvas() { return *Make().GetComponent<Canvas>(); }

void ScreenOverlay::Hold(const void* owner) {
  Holders().insert(owner);
  Make();
  Refresh();
}

void ScreenOverlay::Release(const void* owner) {
  Holders().erase(owner);
  Refresh();
}

void ScreenOverlay::Reset() { Holders().clear(); }

bool ScreenOverlay::IsShowing() {
  if (!Holders().empty()) return true;
  GameObject* root = gRoot.Get();
  if (!root) return false;
  for (Transform* child : root->GetTransform().Children())
    if (&child->GetGameObject() != gBlocker.Get() && child->GetGameObject().IsActiveSelf()) return true;
  return false;
}

void ScreenOverlay::Refresh() {
  if (!gRoot.Get()) return;
  bool showing = IsShowing();
  if (GameObject* b = gBlocker.Get(); b && b->IsActiveSelf() != showing) b->SetActive(showing);
}

}  // namespace engine
