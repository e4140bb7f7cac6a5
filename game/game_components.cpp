// RegisterGameComponents: one line per component type.
#include "game/game_components.h"

#include "engine/core/component_registry.h"
#include "game/flow/boot_scene.h"
#include "game/flow/game_manager.h"
#include "game/flow/loading_view.h"
#include "game/flow/placeholder_main_game_scene.h"
#include "game/flow/transition_manager.h"
#include "game/services/att_manager.h"
#include "game/services/sound_manager.h"
#include "game/services/sound_manager_lab.h"

namespace Vorn {

void RegisterGameComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<GameManager>("Vorn.GameManager");
  ComponentRegistry::Register<BootScene>("Vorn.BootScene");
  ComponentRegistry::Register<TransitionManager>("Vorn.TransitionManager");
  ComponentRegistry::Register<LoadingView>("Vorn.LoadingView");
  ComponentRegistry::Register<PlaceholderMainGameScene>("Vorn.PlaceholderMainGameScene");
  ComponentRegistry::Register<ATTManager>("Vorn.ATTManager");
  ComponentRegistry::Register<SoundManager>("Vorn.SoundManager");
  ComponentRegistry::Register<SoundManagerLab>("Vorn.SoundManagerLab");
}

}  // namespace Vorn
