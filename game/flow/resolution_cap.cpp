// CappedResolution: the two orientations.
#include "game/flow/resolution_cap.h"

namespace Vorn {

std::optional<Resolution> CappedResolution(int width, int height, int limit) {
  if (width <= 0 || height <= 0) return std::nullopt;  // no screen to fit
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  if (height >= width) {
    if (height <= limit) return std::nullopt;
    return Resolution{static_cast<int>(aspect * static_cast<float>(limit)), limit};
  }
  if (width <= limit) return std::nullopt;
  return Resolution{limit, static_cast<int>(static_cast<float>(limit) / aspect)};
}

}  // namespace Vorn
