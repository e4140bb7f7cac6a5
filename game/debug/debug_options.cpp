// DebugOptions: the explicit table of the container's options, and what each one does.
#include "game/debug/debug_options.h"

#include "engine/core/engine_reset.h"
#include "engine/core/log.h"
#include "game/ads/ad_network_manager.h"
#include "game/debug/debug_menu_base.h"
#include "game/flow/game_manager.h"
#include "game/model/main_game_model.h"
#include "game/flow/sequence_manager.h"
#include "game/ui/banner_area_canvas.h"
#include "platform/console/debug_console.h"

namespace Vorn {

using platform::console::ActionOption;
using platform::console::BoolOption;
using platform::console::IntOption;
using platform::console::OptionEntry;

const std::shared_ptr<DebugOptions>& DebugOptions::Current() {
  static std::shared_ptr<DebugOptions> current;
  static const bool registered = [] {
    engine::EngineReset::Register(
        "game.debug.options", [] { current.reset(); }, engine::ResetStage::Singletons);
    return true;
  }();
  (void)registered;
  if (!current) current = std::make_shared<DebugOptions>();
  return current;
}

std::vector<OptionEntry> DebugOptions::Properties() {
  // The console's table of this container: name, display name, kind with its accessors.
  IntOption stage;
  stage.min = kMinStageNo;
  stage.max = kMaxStageNo;
  stage.step = 1;
  stage.get = [this] { return CurrentStageNo(); };
  stage.set = [this](int v) { SetCurrentStageNo(v); };
  return {
      {"CurrentStageNo", "ステージ", stage},
      {"DebugShowFingerForAdMovie", "ロープを引くときに指を表示させるか",
       BoolOption{[this] { return DebugShowFingerForAdMovie(); }, [this](bool v) { SetDebugShowFingerForAdMovie(v); }}},
      {"HideAd", "バナー非表示", ActionOption{[this] { HideAd(); }}},
      {"Reset", "リセット", ActionOption{[this] { Reset(); }}},
      {"OpenDebugMenu", "デバッグメニュー", ActionOption{[this] { OpenDebugMenu(); }}},
      {"DeleteSaveData", "DeleteSaveData", ActionOption{[this] { DeleteSaveData(); }}},
  };
}

int DebugOptions::CurrentStageNo() const { return GameManager::Instance().GetUserSaveData().StageNo(); }

bool DebugOptions::SetCurrentStageNo(int value) {
  if (value < kMinStageNo || value > kMaxStageNo) return false;
  UserSaveData& record = GameManager::Instance().GetUserSaveData();
  record.SetStageNo(value);
  if (!record.Save()) engine::Log::Error("DebugOptions: the progress record could not be saved");
  OnPropertyChanged("CurrentStageNo");
  return true;
}

bool DebugOptions::DebugShowFingerForAdMovie() const { return MainGameModel::Instance().DebugShowFingerForAdMovie(); }

void DebugOptions::SetDebugShowFingerForAdMovie(bool value) {
  MainGameModel::Instance().DebugSetShowFingerForAdMovie(value);
  OnPropertyChanged("DebugShowFingerForAdMovie");
}

void DebugOptions::HideAd() {
  AdNetworkManager::Instance().KeepBannerHidden();
  BannerAreaCanvas::SetHiddenByDebug(true);
  MainGameModel::Instance().SetInterstitialValid(false);
}

void DebugOptions::Reset() { SequenceManager::Instance().ChangeScene(SceneName::MainGame, true).Forget(); }

void DebugOptions::OpenDebugMenu() {
  DebugMenuBase::Show("DebugMenu");
  platform::console::DebugConsole::HidePanel();
}

void DebugOptions::DeleteSaveData() {
  GameManager::Instance().DeleteUserSaveData();
  OnPropertyChanged("CurrentStageNo");
}

}  // namespace Vorn
