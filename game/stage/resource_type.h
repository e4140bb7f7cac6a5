// Kinds of addressed resources the game builds addresses for.
#pragma once

#include <cstdint>

namespace Vorn {

enum class ResourceType : int32_t { None = 0, Stage = 1 };

}  // namespace Vorn
