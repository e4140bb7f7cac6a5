// Window events turned into touches: the mouse as one finger, real touch screens, and a second
// simulated finger on the right mouse button.
#pragma once

#include <map>

namespace engine {

/// Reads SDL events once per frame and feeds Input. Main thread only.
class DesktopInput {
 public:
  DesktopInput();
  /// Returns false when the window was asked to close. Sizes are the output in pixels.
  bool Poll(int outputWidth, int outputHeight);

  static constexpr int kMouseFinger = 0;
  static constexpr int kSecondFinger = 1;

 private:
  std::map<long long, int> touchIds_;  // SDL finger id -> our finger id
  int nextTouchId_ = 2;
  bool leftDown_ = false;
  bool rightDown_ = false;
};

}  // namespace engine
