// The game's options in the debug console.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/console/console_option.h"

namespace Vorn {

/// The one options container of the application (Current(), made on first use). Its table:
/// CurrentStageNo ("ステージ", 1..999 step 1), DebugShowFingerForAdMovie
/// ("ロープを引くときに指を表示させるか"), HideAd() ("バナー非表示"), Reset() ("リセット"),
/// OpenDebugMenu() ("デバッグメニュー") and DeleteSaveData() (its own name). Each option acts at once on the live game
/// objects. Main thread.
class DebugOptions final : public platform::console::OptionsContainer {
 public:
  static constexpr int kMinStageNo = 1;
  static constexpr int kMaxStageNo = 999;

  static const std::shared_ptr<DebugOptions>& Current();

  std::vector<platform::console::OptionEntry> Properties() override;

  /// stageNo of the live progress record.
  int CurrentStageNo() const;
  /// Sets stageNo and saves the record at once; values outside 1..999 are refused (false).
  bool SetCurrentStageNo(int value);
  bool DebugShowFingerForAdMovie() const;
  void SetDebugShowFingerForAdMovie(bool value);
  /// Hides the banner, switches every live banner strip off (and later ones as they are made),
  /// and stops interstitials for the rest of the run.
  void HideAd();
  /// Starts the change to the main game scene with the loading view.
  void Reset();
  /// Shows the debug menu (built from the resource template "DebugMenu" on first use) and hides
  /// the console's panel.
  void OpenDebugMenu();
  /// Deletes the progress record and makes fresh defaults.
  void DeleteSaveData();
};

}  // namespace Vorn
