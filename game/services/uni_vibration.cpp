// UniVibration: the strength table and its two platform paths.
#include "game/services/uni_vibration.h"

#include "game/services/uni_android_vibration.h"
#include "game/services/uni_ios_audio_service.h"

namespace Vorn {
namespace {

struct VibrationValues {
  VibrationType type;
  int androidMilliseconds;
  int iosSoundId;
};

constexpr VibrationValues kTable[] = {
    {VibrationType::Short, 10, 1519},
    {VibrationType::Middle, 50, 1102},
    {VibrationType::Long, 250, 1350},
};

}  // namespace

void UniVibration::Vibrate(VibrationType vibrationType) { VibrateAndroid(vibrationType); }

void UniVibration::VibrateAndroid(VibrationType vibrationType) {
  UniAndroidVibration::Vibrate(GetVibrationValue(vibrationType, true));
}

void UniVibration::VibrateIOS(VibrationType vibrationType) {
  UniIosAudioService::PlaySystemSound(GetVibrationValue(vibrationType, false));
}

int UniVibration::GetVibrationValue(VibrationType vibrationType, bool isAndroid) {
  for (const auto& v : kTable)
    if (v.type == vibrationType) return isAndroid ? v.androidMilliseconds : v.iosSoundId;
  return 0;
}

}  // namespace Vorn
