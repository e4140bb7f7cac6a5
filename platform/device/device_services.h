// The device services the game calls, chosen once at boot and handed to the platform layer.
#pragma once

#include <memory>

#include "platform/device/app_info.h"
#include "platform/device/clipboard.h"
#include "platform/device/network_reachability.h"
#include "platform/device/screen_capture.h"
#include "platform/device/url_opener.h"
#include "platform/device/vibrator.h"

namespace platform {

/// One set of device services. The program picks Desktop() for a window and Offline() for
/// headless runs; tests install Offline() or their own doubles. Every member is non-null.
struct DeviceServices {
  std::shared_ptr<UrlOpener> urlOpener;
  std::shared_ptr<Clipboard> clipboard;
  std::shared_ptr<Vibrator> vibrator;
  std::shared_ptr<AppInfo> appInfo;
  std::shared_ptr<ScreenCapture> screenCapture;
  std::shared_ptr<NetworkReachability> reachability;

  /// The desktop's own: SDL's URL opener, clipboard and haptics, the build's version, read-back
  /// from the live render device, reachable unless $VORN_NETWORK says otherwise.
  static DeviceServices Desktop();
  /// Nothing leaves the process: recording URL opener and vibrator, an in-memory clipboard, the
  /// build's version, read-back from the live render device (headless or not, it stays inside),
  /// a fixed reachability that says ViaLocalArea until a test sets it.
  static DeviceServices Offline();

  /// Makes `services` the ones Current() returns; a null member is filled from Offline().
  static void Install(DeviceServices services);
  /// The installed services. Before any Install, and after every engine reset, Offline() ones,
  /// so a test never reaches the real desktop by accident. Main thread only.
  static const DeviceServices& Current();
};

}  // namespace platform
