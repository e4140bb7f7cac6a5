// ReviewManager over the installed URL opener.
#include "game/services/review_manager.h"

#include <string>

#include "game/model/define.h"
#include "platform/device/device_services.h"

namespace Vorn {

void ReviewManager::ShowRequestReview() {
  platform::DeviceServices::Current().urlOpener->OpenUrl(std::string(Define::ANDROID_STORE_URL));
}

}  // namespace Vorn
