// UniAndroidVibration over the installed vibration service.
#include "game/services/uni_android_vibration.h"

#include "platform/device/device_services.h"

namespace Vorn {

void UniAndroidVibration::Vibrate(int milliseconds) {
  platform::DeviceServices::Current().vibrator->Vibrate(milliseconds);
}

}  // namespace Vorn
