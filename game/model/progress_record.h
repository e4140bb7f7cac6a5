// Where the folders below the game manager find the live progress record.
#pragma once

#include "game/model/user_save_data.h"

namespace Vorn {

/// The port to the live progress record. The game manager (game/flow) owns the record and fills
/// this port when its file is linked; the stage and the screens read the record through it
/// without knowing the manager. Main thread only.
class ProgressRecord {
 public:
  /// Returns the live record, making its owner first when there is none yet.
  using Source = UserSaveData& (*)();

  /// Installed once, by the owner of the record.
  static void SetSource(Source source);
  /// The live progress record: the same object the game manager holds. Calling it before any
  /// source was installed is a programmer's mistake (the game manager is not linked).
  static UserSaveData& Live();
};

}  // namespace Vorn
