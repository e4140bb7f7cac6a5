// Haptic feedback of a given length, with a record of every request.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

/// One vibration request: its length and the engine frame it was asked for in.
struct VibrationRecord {
  int milliseconds = 0;
  int64_t frame = 0;
};

/// Vibrates the device. Every request is recorded here, whatever the implementation does with
/// it, so tests and the headless program can read what the game asked for. Implementations:
/// DesktopVibrator (SDL's haptic API when a device is connected) and RecordingVibrator (records
/// only). Main thread only.
class Vibrator {
 public:
  virtual ~Vibrator() = default;
  /// Records the request and vibrates for `milliseconds`; zero or less records nothing and
  /// does nothing (the "no vibration" value of the callers' tables).
  void Vibrate(int milliseconds);
  /// Every request so far, oldest first.
  const std::vector<VibrationRecord>& records() const { return records_; }
  void ClearRecords() { records_.clear(); }

 protected:
  /// The device part of Vibrate; milliseconds is positive.
  virtual void Play(int milliseconds) = 0;

 private:
  std::vector<VibrationRecord> records_;
};

/// Records requests and moves nothing: tests and headless runs.
class RecordingVibrator final : public Vibrator {
 protected:
  void Play(int) override {}
};

}  // namespace platform
