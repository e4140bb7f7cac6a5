// RegisterEditorComponents: one line per editor component type.
#include "game/editor/editor_components.h"

#include "engine/core/component_registry.h"
#include "game/editor/stage_editor_scene.h"
#include "game/editor/stage_play_session.h"

namespace Vorn {

void RegisterEditorComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<StageEditorScene>("Vorn.StageEditorScene");
  ComponentRegistry::Register<StagePlaySession>("Vorn.StagePlaySession");
}

}  // namespace Vorn
