// The ranges of numbers read from content that reach the physics, rope and render libraries.
// They are checked where content is read, so no library's own assertion is the first to see a
// bad value; each range is far wider than any real scene needs.
#pragma once

#include <cmath>

namespace engine {

/// Positions and offsets: each coordinate within ±1e5 world units (a stage is about 50 wide).
inline constexpr float kMaxCoordinate = 1e5f;
/// Sizes (a box's sides, a radius): within (0, 1e4] world units.
inline constexpr float kMaxSize = 1e4f;
/// Scales: each axis's magnitude within [1e-3, 1e3] (negative mirrors).
inline constexpr float kMinScale = 1e-3f;
inline constexpr float kMaxScale = 1e3f;
/// Rotations: each Euler angle within ±36000 degrees (a hundred turns).
inline constexpr float kMaxAngle = 36000.0f;

/// The physics world's reach: a world position or shape point beyond ±1e7 (reachable only through
/// nested scales, or positions set by code) is refused by the physics module before the library
/// sees it, whose areas and inertias would overflow.
inline constexpr float kMaxWorldCoordinate = 1e7f;

inline bool IsWorldCoordinate(double v) { return std::isfinite(v) && std::fabs(v) <= kMaxWorldCoordinate; }
inline bool IsCoordinate(double v) { return std::isfinite(v) && std::fabs(v) <= kMaxCoordinate; }
inline bool IsSize(double v) { return std::isfinite(v) && v > 0 && v <= kMaxSize; }
inline bool IsScale(double v) { return std::isfinite(v) && std::fabs(v) >= kMinScale && std::fabs(v) <= kMaxScale; }
inline bool IsAngle(double v) { return std::isfinite(v) && std::fabs(v) <= kMaxAngle; }

}  // namespace engine
