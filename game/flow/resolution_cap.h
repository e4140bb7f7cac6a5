// The start-up cap on the screen resolution: the long side at most a limit, aspect kept.
#pragma once

#include <optional>

namespace Vorn {

/// A screen size in pixels.
struct Resolution {
  int width = 0;
  int height = 0;
  friend bool operator==(const Resolution&, const Resolution&) = default;
};

/// The size a width × height screen (pixels) is set to so that its long side is at most `limit`,
/// the other side scaled by the aspect (a float) and truncated towards zero; nullopt when the
/// screen already fits. A square screen counts as portrait.
std::optional<Resolution> CappedResolution(int width, int height, int limit);

}  // namespace Vorn
