// Vibrator's recording half.
#include "platform/device/vibrator.h"

#include "engine/core/time.h"

namespace platform {

void Vibrator::Vibrate(int milliseconds) {
  if (milliseconds <= 0) return;
  records_.push_back({milliseconds, engine::Time::FrameCount()});
  Play(milliseconds);
}

}  // namespace platform
