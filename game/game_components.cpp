// RegisterGameComponents: one line per component type.
#include "game/game_components.h"

#include "engine/core/component_registry.h"
#include "framework/text/text_helper.h"
#include "game/debug/debug_menu.h"
#include "game/debug/rope_test_scene.h"
#include "game/debug/shader_checker_scene.h"
#include "game/debug/shader_show_case_controller.h"
#include "game/debug/vorn_checker_scene_camera_manager.h"
#include "game/debug/vorn_custom_character_checker_scene.h"
#include "game/debug/vorn_custom_character_checker_ui.h"
#include "game/debug/debug_menu_bool_content.h"
#include "game/debug/debug_menu_button_content.h"
#include "game/debug/debug_menu_float_content.h"
#include "game/debug/debug_menu_header.h"
#include "game/debug/debug_menu_int_content.h"
#include "game/debug/debug_menu_launcher.h"
#include "game/flow/boot_scene.h"
#include "game/flow/game_manager.h"
#include "game/flow/loading_view.h"
#include "game/flow/main_game_scene.h"
#include "game/flow/main_game_ui_scene.h"
#include "game/flow/transition_manager.h"
#include "game/services/att_manager.h"
#include "game/services/sound_manager.h"
#include "game/services/sound_manager_lab.h"
#include "game/services/ui_selectable_sound_helper.h"
#include "game/stage/camera_manager.h"
#include "game/stage/flat_model.h"
#include "game/stage/goal_controller.h"
#include "game/stage/iron_ball_gimmick_controller.h"
#include "game/stage/master_data_manager.h"
#include "game/stage/pin_controller.h"
#include "game/stage/player_controller.h"
#include "game/stage/rope_controller.h"
#include "game/stage/rope_holder_controller.h"
#include "game/stage/stage_controller.h"
#include "game/stage/stage_lab.h"
#include "game/stage/stage_manager.h"
#include "game/stage/stage_scenery.h"
#include "game/stage/stage_solution.h"
#include "game/stage/vorn_custom_character_controller.h"
#include "game/ui/banner_area_canvas.h"
#include "game/ui/build_version_text.h"
#include "game/ui/expanding_rope_length_ui.h"
#include "game/ui/in_game_ui.h"
#include "game/ui/ok_popup.h"
#include "game/ui/popup_manager.h"
#include "game/ui/result_ui.h"
#include "game/ui/safe_area_revision.h"
#include "game/ui/drag_ui.h"
#include "game/ui/progress_ui.h"
#include "game/ui/swipe_manager.h"
#include "game/ui/ui_lab_widgets.h"
#include "game/ui/title_ui.h"
#include "game/ui/yes_no_popup.h"

namespace Vorn {

void RegisterGameComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<GameManager>("Vorn.GameManager");
  ComponentRegistry::Register<BootScene>("Vorn.BootScene");
  ComponentRegistry::Register<TransitionManager>("Vorn.TransitionManager");
  ComponentRegistry::Register<LoadingView>("Vorn.LoadingView");
  ComponentRegistry::Register<MainGameScene>("Vorn.MainGameScene");
  ComponentRegistry::Register<MainGameUiScene>("Vorn.MainGameUiScene");
  ComponentRegistry::Register<ATTManager>("Vorn.ATTManager");
  ComponentRegistry::Register<SoundManager>("Vorn.SoundManager");
  ComponentRegistry::Register<SoundManagerLab>("Vorn.SoundManagerLab");
  ComponentRegistry::Register<UISelectableSoundHelper>("Vorn.UISelectableSoundHelper");
  ComponentRegistry::Register<MasterDataManager>("Vorn.MasterDataManager");
  ComponentRegistry::Register<StageController>("Vorn.StageController");
  ComponentRegistry::Register<PinController>("Vorn.PinController");
  ComponentRegistry::Register<GoalController>("Vorn.GoalController");
  ComponentRegistry::Register<IronBallGimmickController>("Vorn.IronBallGimmickController");
  ComponentRegistry::Register<RopeHolderController>("Vorn.RopeHolderController");
  ComponentRegistry::Register<RopeController>("Vorn.RopeController");
  ComponentRegistry::Register<StageScenery>("Vorn.StageScenery");
  ComponentRegistry::Register<StageSolution>("Vorn.StageSolution");
  ComponentRegistry::Register<PlayerController>("Vorn.PlayerController");
  ComponentRegistry::Register<FlatModel>("Vorn.FlatModel");
  ComponentRegistry::Register<CameraManager>("Vorn.CameraManager");
  ComponentRegistry::Register<StageManager>("Vorn.StageManager");
  ComponentRegistry::Register<StageLab>("Vorn.StageLab");
  ComponentRegistry::Register<VornCustomCharacterController>("Vorn.VornCustomCharacterController");
  ComponentRegistry::Register<SwipeManager>("Vorn.SwipeManager");
  ComponentRegistry::Register<DragUI>("Vorn.DragUI");
  ComponentRegistry::Register<ProgressUI>("Vorn.ProgressUI");
  ComponentRegistry::Register<UiLabWidgets>("Vorn.UiLabWidgets");
  ComponentRegistry::Register<SafeAreaRevision>("Vorn.SafeAreaRevision");
  ComponentRegistry::Register<BannerAreaCanvas>("Vorn.BannerAreaCanvas");
  ComponentRegistry::Register<BuildVersionText>("Vorn.BuildVersionText");
  ComponentRegistry::Register<PopupManager>("Vorn.PopupManager");
  ComponentRegistry::Register<OkPopup>("Vorn.OkPopup");
  ComponentRegistry::Register<YesNoPopup>("Vorn.YesNoPopup");
  ComponentRegistry::Register<TitleUi>("Vorn.TitleUi");
  ComponentRegistry::Register<InGameUi>("Vorn.InGameUi");
  ComponentRegistry::Register<ExpandingRopeLengthUi>("Vorn.ExpandingRopeLengthUi");
  ComponentRegistry::Register<ResultUi>("Vorn.ResultUi");
  ComponentRegistry::Register<DebugMenu>("Vorn.DebugMenu");
  ComponentRegistry::Register<DebugMenuHeader>("Vorn.DebugMenuHeader");
  ComponentRegistry::Register<DebugMenuButtonContent>("Vorn.DebugMenuButtonContent");
  ComponentRegistry::Register<DebugMenuIntContent>("Vorn.DebugMenuIntContent");
  ComponentRegistry::Register<DebugMenuFloatContent>("Vorn.DebugMenuFloatContent");
  ComponentRegistry::Register<DebugMenuBoolContent>("Vorn.DebugMenuBoolContent");
  ComponentRegistry::Register<DebugMenuLauncher>("Vorn.DebugMenuLauncher");
  ComponentRegistry::Register<KQ::Text::TextHelper>("KQ.Text.TextHelper");
  ComponentRegistry::Register<VornCheckerSceneCameraManager>("Vorn.VornCheckerSceneCameraManager");
  ComponentRegistry::Register<ShaderShowCaseController>("Vorn.ShaderShowCaseController");
  ComponentRegistry::Register<ShaderCheckerScene>("Vorn.ShaderCheckerScene");
  ComponentRegistry::Register<VornCustomCharacterCheckerAnimationListItem>(
      "Vorn.VornCustomCharacterCheckerAnimationListItem");
  ComponentRegistry::Register<VornCustomCharacterCheckerUI>("Vorn.VornCustomCharacterCheckerUI");
  ComponentRegistry::Register<VornCustomCharacterCheckerScene>("Vorn.VornCustomCharacterCheckerScene");
  ComponentRegistry::Register<RopeTestScene>("Vorn.RopeTestScene");
  RegisterUiLabWidgets();
}

}  // namespace Vorn
