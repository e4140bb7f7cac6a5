// Haptic feedback in three strengths, through the platform's vibration.
#pragma once

#include "game/services/vibration_type.h"

namespace Vorn {

/// The game's vibration calls. On this platform Vibrate takes the Android path (a fixed time
/// through UniAndroidVibration and the installed vibration service). Main thread only.
class UniVibration {
 public:
  UniVibration() = delete;
  /// The feedback for the type: vibration for the table's time.
  static void Vibrate(VibrationType vibrationType = VibrationType::Middle);
  /// Vibration for the table's time (Short 10 ms, Middle 50 ms, Long 250 ms).
  static void VibrateAndroid(VibrationType vibrationType);
  /// Plays the table's iOS system sound id (Short 1519, Middle 1102, Long 1350).
  static void VibrateIOS(VibrationType vibrationType);
  /// The table's time in ms (isAndroid) or iOS sound id; 0 for any other value.
  static int GetVibrationValue(VibrationType vibrationType, bool isAndroid);
};

}  // namespace Vorn
