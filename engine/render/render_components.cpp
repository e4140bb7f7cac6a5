// Registers the render components by name.
#include "engine/render/render_components.h"

#include <algorithm>

#include "engine/anim/anim_property.h"
#include "engine/anim/animation.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/render/shape_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_renderer.h"

namespace engine {

void RegisterRenderComponents() {
  ComponentRegistry::Register<Camera>("Camera");
  ComponentRegistry::Register<ShapeRenderer>("ShapeRenderer");
  ComponentRegistry::Register<DirectionalLight>("DirectionalLight");
  ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer");
  ComponentRegistry::Register<TextRenderer>("TextRenderer");
  RegisterImageReader();
  // What an animator may drive on renderers.
  AnimProperties::Register("alpha", AnimValueKind::Number, [](GameObject& go, const AnimKey& key) {
    const float a = std::clamp(key.value.x, 0.0f, 1.0f);
    for (Renderer* r : go.GetComponentsInChildren<Renderer>(true)) r->SetAlpha(a);
    return true;
  });
  AnimProperties::Register("sprite", AnimValueKind::Name, [](GameObject& go, const AnimKey& key) {
    auto* sr = go.GetComponent<SpriteRenderer>();
    if (!sr) return false;
    if (sr->GetSprite() != key.name) sr->SetSprite(key.name);
    return true;
  });
}

}  // namespace engine
