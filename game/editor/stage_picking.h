// Which item of a stage lies under a point: what a click in the editor's view selects.
#pragma once

#include <glm/glm.hpp>
#include <optional>

#include "game/editor/stage_document.h"

namespace Vorn {

/// Stage units the editor uses where an item has no drawn size of its own.
struct StagePickSizes {
  static constexpr float kPinRadius = 0.45f;          ///< pins are drawn with this radius
  static constexpr glm::vec2 kCharacter{1.1f, 1.8f};  ///< the character, centred on the start point
};

/// The item under point (stage units), the one drawn on top first: pins, iron balls, the start
/// point, the goal's area, then scenery (the last piece first). `tolerance` widens every shape
/// (a few pixels in stage units). Nullopt when nothing is there.
std::optional<StageItemRef> PickItem(const StageDocument& document, glm::vec2 point, float tolerance = 0.0f);

/// The index of the slope point of `slope` nearest to point within tolerance; nullopt when none
/// is that close or the item is not a slope.
std::optional<size_t> PickSlopePoint(const StageItem& slope, glm::vec2 point, float tolerance);

/// Where a slope's edge passes nearest to point within tolerance: the index to insert a new point
/// at with StageDocument::AddPoint (between points index - 1 and index); nullopt when none.
std::optional<size_t> PickSlopeEdge(const StageItem& slope, glm::vec2 point, float tolerance);

/// A point moved to the nearest grid crossing (grid > 0), or unchanged (grid <= 0).
glm::vec2 SnapToGrid(glm::vec2 point, float grid);

}  // namespace Vorn
