// The three strengths of haptic feedback the game asks for.
#pragma once

#include <cstdint>

namespace Vorn {

/// A 32-bit enumeration; values outside the three give no vibration.
enum class VibrationType : int32_t { Short = 0, Middle = 1, Long = 2 };

}  // namespace Vorn
