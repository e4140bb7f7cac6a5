// What the rope-laying interaction asks of the in-game screen.
#pragma once

namespace engine {
class Transform;
}

namespace Vorn {

/// Implemented by the in-game screen (and by the stage sandbox); the stage manager calls it
/// while ropes are laid. Main thread only.
class StageUi {
 public:
  virtual ~StageUi() = default;
  /// Shows the floating length label over the dragged rope's free end.
  virtual void CreateRopeLengthUi(engine::Transform* handleTr) = 0;
  /// Removes the label (harmless when none is shown).
  virtual void DeleteRopeLengthUi() = 0;
  /// Marks the label as stopped at the single-rope limit (true) or not (false).
  virtual void SetRopeLengthUiAtLimit(bool atLimit) = 0;
  /// Hides the first stage's hint.
  virtual void HideTutorial() = 0;
};

}  // namespace Vorn
