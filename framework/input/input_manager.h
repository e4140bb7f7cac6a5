// The framework's read-only view of this frame's touch list, for one-finger play.
#pragma once

#include <glm/glm.hpp>

namespace KQ {

/// Stateless queries over engine::Input for the current frame, for the world: they see only the
/// fingers no layer above the world claimed (Input::UnclaimedTouches; a press on a UI button is
/// not a tap on the stage), touch 0 the first of them. IsMultiTap alone counts every finger, as
/// it gates the UI. Positions are screen pixels as the engine gives them (convert with the camera).
/// Touches only, no mouse fallback beyond what the engine feeds as a finger. Main thread only.
class InputManager {
 public:
  /// A finger is down and touch 0 began this frame.
  static bool IsBeganSingleTap();
  /// A finger is down and touch 0 was lifted this frame (a cancelled touch does not count).
  static bool IsEndSingleTap();
  /// Touch 0's position when exactly one finger is down (the lifting frame included); else (0, 0).
  static glm::vec2 SinglePosition();
  /// Touch 0's position when at least one finger is down; else (0, 0).
  static glm::vec2 FirstPosition();
  /// Distance in pixels between touch 1 and touch 0 when exactly two fingers are down; else 0.
  static float DoubleDistance();
  /// Exactly one finger.
  static bool IsSingleTap();
  /// One finger or more.
  static bool IsMoreThanSingleTap();
  /// Exactly two fingers.
  static bool IsDoubleTap();
  /// More than one finger on the screen, whoever claimed them.
  static bool IsMultiTap();
};

}  // namespace KQ
