// The desktop's vibration: a rumble on a connected haptic device (a game pad), if there is one.
#pragma once

#include "platform/device/vibrator.h"

namespace platform {

/// Rumbles the first haptic device SDL finds, at full strength for the requested time. With no
/// device it only records. The device is opened on the first request. Main thread only.
class DesktopVibrator final : public Vibrator {
 public:
  DesktopVibrator() = default;
  ~DesktopVibrator() override;
  DesktopVibrator(const DesktopVibrator&) = delete;
  DesktopVibrator& operator=(const DesktopVibrator&) = delete;

 protected:
  void Play(int milliseconds) override;

 private:
  void Open();
  void* haptic_ = nullptr;  // SDL_Haptic*
  bool tried_ = false;
  bool started_ = false;
};

}  // namespace platform
