// The vibrations the stage asks for.
#pragma once

#include <cstdint>

namespace Vorn {

/// Short: the remaining rope moved on while dragging; Middle: the character fell or died.
enum class StageHaptic : int32_t { Short = 0, Middle = 1 };

}  // namespace Vorn
