// The phone's vibration plug-in as the game calls it: vibrate for a number of milliseconds.
#pragma once

namespace Vorn {

/// On a phone a Java plug-in vibrates; here the call goes to the installed vibration service
/// (platform::DeviceServices), which records it and rumbles a haptic device when one exists.
/// Main thread only.
class UniAndroidVibration {
 public:
  UniAndroidVibration() = delete;
  /// The plug-in's class on a phone build (a build setting; unused on the desktop).
  static constexpr const char* PackageClassPath = "com.kq.vorn.vibration.UniAndroidVibration";
  /// Vibrates for `milliseconds`; zero or less does nothing.
  static void Vibrate(int milliseconds);
};

}  // namespace Vorn
