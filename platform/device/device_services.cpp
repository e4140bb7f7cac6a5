// The installed device services and their reset to the offline set.
#include "platform/device/device_services.h"

#include <optional>

#include "engine/core/engine_reset.h"
#include "platform/device/desktop_clipboard.h"
#include "platform/device/desktop_network_reachability.h"
#include "platform/device/desktop_url_opener.h"
#include "platform/device/desktop_vibrator.h"
#include "platform/device/fixed_network_reachability.h"
#include "platform/device/memory_clipboard.h"
#include "platform/device/recording_url_opener.h"

namespace platform {
namespace {

std::optional<DeviceServices>& Slot() {
  static std::optional<DeviceServices> s;
  return s;
}

void RegisterReset() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::EngineReset::Register("platform.device", [] { Slot().reset(); });
}

}  // namespace

DeviceServices DeviceServices::Desktop() {
  return {std::make_shared<DesktopUrlOpener>(),    std::make_shared<DesktopClipboard>(),
          std::make_shared<DesktopVibrator>(),     std::make_shared<BuildAppInfo>(),
          std::make_shared<RenderDeviceCapture>(), std::make_shared<DesktopNetworkReachability>()};
}

DeviceServices DeviceServices::Offline() {
  return {std::make_shared<RecordingUrlOpener>(),  std::make_shared<MemoryClipboard>(),
          std::make_shared<RecordingVibrator>(),   std::make_shared<BuildAppInfo>(),
          std::make_shared<RenderDeviceCapture>(), std::make_shared<FixedNetworkReachability>()};
}

void DeviceServices::Install(DeviceServices services) {
  RegisterReset();
  DeviceServices fill = Offline();
  if (!services.urlOpener) services.urlOpener = fill.urlOpener;
  if (!services.clipboard) services.clipboard = fill.clipboard;
  if (!services.vibrator) services.vibrator = fill.vibrator;
  if (!services.appInfo) services.appInfo = fill.appInfo;
  if (!services.screenCapture) services.screenCapture = fill.screenCapture;
  if (!services.reachability) services.reachability = fill.reachability;
  Slot() = std::move(services);
}

const DeviceServices& DeviceServices::Current() {
  RegisterReset();
  if (!Slot()) Slot() = Offline();
  return *Slot();
}

}  // namespace platform
