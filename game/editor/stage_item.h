// What the stage editor shows and edits: the items of a stage, addressed by kind and name.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace Vorn {

/// The kinds of thing an editor selects. Pins, the start point, the goal and iron balls are
/// objects of the stage template; scenery pieces are entries of the root's Vorn.StageScenery.
enum class StageItemKind { Pin, StartPoint, Goal, IronBall, Scenery };

/// The shapes of scenery: boxes (ground, ledge, wall) and the convex polygon "slope".
enum class SceneryShape { Ground, Ledge, Wall, Slope };

/// Names an item: its kind and its name (the object's name; a scenery piece's "name"). Names
/// are unique within a kind in a document the editor made; a hand-made duplicate addresses the
/// first one.
struct StageItemRef {
  StageItemKind kind = StageItemKind::Pin;
  std::string name;
  bool operator==(const StageItemRef&) const = default;
};

/// A read-only view of one item, in stage units (the stage root's frame, y up).
struct StageItem {
  StageItemRef ref;
  /// Local position in its parent's frame (for the stage's own parents, which sit at the
  /// origin, that is the stage frame). Scenery: the piece's centre (slope: its origin).
  glm::vec2 position{0.0f};
  /// Pin or iron ball: its circle collider's radius (0 when it has none).
  float radius = 0.0f;
  /// Pin with a box collider, a box scenery piece, or the goal's trigger area: the box size.
  /// Zero otherwise.
  glm::vec2 size{0.0f};
  /// The goal's trigger area: its centre relative to position.
  glm::vec2 offset{0.0f};
  /// Iron ball: the "mass" of its controller.
  float mass = 0.0f;
  /// Start point: the character walks right (false: left).
  bool facingRight = true;
  /// Scenery: its shape; slope: its points relative to position, in authored order.
  SceneryShape shape = SceneryShape::Ground;
  std::vector<glm::vec2> points;
};

/// One row of the stage's rope-strength table: ropes at least lengthThreshold long get strength.
struct RopeStrengthRow {
  float lengthThreshold = 0.0f;
  float strength = 0.0f;
  bool operator==(const RopeStrengthRow&) const = default;
};

/// The stage's numbers, as Vorn.StageController reads them (world units, mass units).
struct StageNumbers {
  float maxRopeLength = 20.0f;       ///< the rope budget
  float maxRopeLengthAtOnce = 9.0f;  ///< the longest single rope
  float charaMass = 0.5f;
  std::vector<RopeStrengthRow> ropeStrength;
  bool operator==(const StageNumbers&) const = default;
};

/// A recorded rope: from the pin named first to the pin named second (direction matters).
struct SolutionRope {
  std::string from;
  std::string to;
  bool operator==(const SolutionRope&) const = default;
};

/// One field of one component of an item's object, its value as compact JSON text.
struct StageItemField {
  std::string componentType;
  std::string field;
  std::string json;
};

/// The canonical text of a kind ("pin", "startPoint", "goal", "ironBall", "scenery") and of a
/// scenery shape ("ground", "ledge", "wall", "slope", as the stage template spells them).
const char* StageItemKindName(StageItemKind kind);
const char* SceneryShapeName(SceneryShape shape);

}  // namespace Vorn
