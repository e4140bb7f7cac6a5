// The ground, ledges and walls of a stage: static colliders the character and the ropes touch.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/stage/stage_views.h"

namespace Vorn {

/// The most scenery pieces a stage may have (the stages use at most 5); more is an error naming
/// the limit, and the stage is refused.
inline constexpr int kMaxSceneryPieces = 200;

/// On a stage's root (or any object of it). Field pieces: [{"name", "kind" ("ground", "ledge",
/// "wall"), "position" [x, y] (centre, local to this object), "size" [w, h]}, ...] and sloped
/// pieces {"name", "kind": "slope", "position" [x, y] (optional, default [0, 0]), "points"
/// [[x, y], ...] (3 to 8, relative to position, convex, either winding)}. On Awake each piece
/// becomes a child object under "Scenery" with a solid collider (a box, or the slope's polygon
/// turned counter-clockwise), a rope collider and its drawing in the kind's colours. Grounds are
/// drawn farther than they collide, so that no view shows where the world ends (DrawnBoxes). A
/// malformed piece is one error line naming the field, and is left out. Main thread only.
class StageScenery final : public engine::Component {
 public:
  enum class Kind { Ground, Ledge, Wall, Slope };
  /// Most points a slope may have (the physics' polygon limit).
  static constexpr size_t kMaxSlopePoints = 8;
  struct Piece {
    std::string name;
    Kind kind = Kind::Ground;
    glm::vec2 position{0.0f};
    glm::vec2 size{1.0f};           ///< boxes
    std::vector<glm::vec2> points;  ///< slopes: counter-clockwise, relative to position
  };

  /// Why points cannot make a slope ("the polygon must be convex"), empty when they can; then
  /// turns them counter-clockwise. Any thread.
  static std::string SlopeProblem(std::vector<glm::vec2>& points);

  /// How far grounds are drawn past their collider: down from every ground's bottom, and out
  /// from the outer side of the leftmost and the rightmost ground. Only the drawing: the
  /// character, the ropes and the balls meet the authored boxes.
  static constexpr float kDrawnApron = 100.0f;
  /// Each piece's drawn box, in the pieces' frame, in their order (slopes: their points' box).
  /// Any thread.
  static std::vector<WorldBox> DrawnBoxes(const std::vector<Piece>& pieces);

  /// How deep the straight line a-b goes into solid scenery (pieces' frame): the greatest
  /// distance from a point of the line inside a piece to that piece's outline, counting only
  /// points farther than `clearance` from both ends (a pin set into a ledge's edge); 0 when the
  /// line passes clear. Any thread.
  static float DeepestInside(const std::vector<Piece>& pieces, glm::vec2 a, glm::vec2 b, float clearance);

  std::string TypeName() const override { return "Vorn.StageScenery"; }
  void ReadFields(engine::FieldReader& reader) override;
  const std::vector<Piece>& pieces() const { return pieces_; }

 protected:
  void Awake() override;

 private:
  std::vector<Piece> pieces_;
};

}  // namespace Vorn
