// Physics layers of the stage and which of them touch.
#pragma once

namespace Vorn {

/// Pins are solid for ropes and for the touch ray but not for the character, who walks from a
/// ledge onto the rope tied at its edge instead of climbing over the pin.
inline constexpr int kPinLayer = 8;
inline constexpr int kPlayerLayer = 9;

/// Sets the layer pairs above apart (idempotent). Main thread only.
void ApplyStageLayerCollision();

}  // namespace Vorn
