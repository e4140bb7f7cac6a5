// Frame clock storage.
#include "engine/core/time.h"

#include "engine/core/engine_reset.h"

namespace engine {
namespace {
double gDelta = 0.0;
double gNow = 0.0;
int64_t gFrame = -1;
double gFixed = 1.0 / 60.0;
int gTargetFps = 60;

[[maybe_unused]] const bool kResetRegistered = (EngineReset::Register("engine.time",
                                                                      [] {
                                                                        Time::Reset();
                                                                        gFixed = 1.0 / 60.0;
                                                                        gTargetFps = 60;
                                                                      }),
                                                true);
}  // namespace

double Time::DeltaTime() { return gDelta; }
double Time::Now() { return gNow; }
int64_t Time::FrameCount() { return gFrame; }
double Time::FixedDeltaTime() { return gFixed; }
void Time::SetFixedDeltaTime(double s) { gFixed = s; }
int Time::TargetFrameRate() { return gTargetFps; }
void Time::SetTargetFrameRate(int fps) { gTargetFps = fps; }

void Time::BeginFrame(double dt) {
  if (gFrame >= 0) gNow += dt;
  gDelta = dt;
  ++gFrame;
}

void Time::Reset() {
  gDelta = 0.0;
  gNow = 0.0;
  gFrame = -1;
}

}  // namespace engine
