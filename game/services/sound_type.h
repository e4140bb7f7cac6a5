// Which of the sound manager's channels a sound plays on.
#pragma once

#include <cstdint>

namespace Vorn {

enum class SoundType : int32_t { BGM = 0, SE = 1, Environment = 2 };

}  // namespace Vorn
