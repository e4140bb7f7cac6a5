// The ground, ledges and walls of a stage: static colliders the character and the ropes touch.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace Vorn {

/// On a stage's root (or any object of it). Field pieces: [{"name", "kind" ("ground", "ledge",
/// "wall"), "position" [x, y] (centre, local to this object), "size" [w, h]}, ...]. On Awake
/// each piece becomes a child object under "Scenery" with a solid box collider, a rope collider
/// and its drawing in the kind's colours. A malformed piece is reported on the field and left
/// out. Main thread only.
class StageScenery final : public engine::Component {
 public:
  enum class Kind { Ground, Ledge, Wall };
  struct Piece {
    std::string name;
    Kind kind = Kind::Ground;
    glm::vec2 position{0.0f};
    glm::vec2 size{1.0f};
  };

  std::string TypeName() const override { return "Vorn.StageScenery"; }
  void ReadFields(engine::FieldReader& reader) override;
  const std::vector<Piece>& pieces() const { return pieces_; }

 protected:
  void Awake() override;

 private:
  std::vector<Piece> pieces_;
};

}  // namespace Vorn
