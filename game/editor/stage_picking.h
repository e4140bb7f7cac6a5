// Which item of a stage lies under a point: what a click in the editor's view selects.
#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <utility>
#include <vector>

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

/// Where the stages put pins beside a box's top corner (the authoring rule of
/// game/stage/README.md), x measured inwards from the box's edge, y up from its top: the pin a
/// rope is tied at, just below the top, and the pin a walker leaves a rope at, above it.
struct PinAnchors {
  static constexpr glm::vec2 kNear{0.45f, -0.08f};
  static constexpr glm::vec2 kFar{0.3f, 0.4f};
  /// How close (stage units) a pin must come to an anchor to snap to it.
  static constexpr float kReach = 1.0f;
};

/// The anchors beside both top corners of every box piece (ground, ledge, wall): four a box.
std::vector<glm::vec2> PinAnchorPoints(const StageDocument& document);
/// The anchor nearest to point within reach; nullopt when none is that close.
std::optional<glm::vec2> SnapPinToLedge(const StageDocument& document, glm::vec2 point,
                                        float reach = PinAnchors::kReach);

/// A handle on a box's outline: x and y each -1 (left, bottom), 0 (middle) or 1 (right, top),
/// not both 0. Corners resize both ways, edge middles one.
struct BoxHandle {
  int x = 0;
  int y = 0;
  bool operator==(const BoxHandle&) const = default;
};
/// A box's centre and size.
struct BoxShape {
  glm::vec2 position{0.0f};
  glm::vec2 size{0.0f};
  bool operator==(const BoxShape&) const = default;
};

/// Whether the editor resizes this item by handles: a box scenery piece (not a slope).
bool IsResizableBox(const StageItem& item);
/// The eight handles of a box and where they sit (stage units), corners first.
std::vector<std::pair<BoxHandle, glm::vec2>> BoxHandlePoints(const StageItem& box);
/// The handle nearest to point within tolerance; nullopt when none is or the item is no box.
std::optional<BoxHandle> PickBoxHandle(const StageItem& box, glm::vec2 point, float tolerance);
/// The box after `handle` is dragged to `to`: the opposite side stays where it is, and the size
/// never falls below minSize (the dragged side stops there, it never flips over).
BoxShape ResizeBox(const StageItem& box, BoxHandle handle, glm::vec2 to, float minSize = 0.25f);

}  // namespace Vorn
