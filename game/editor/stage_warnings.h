// What the editor warns about while a stage is edited; none of it stops a save.
#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "game/editor/stage_document.h"

namespace Vorn {

/// The part of the stage plane the stage camera shows before it moves: centred on the origin,
/// 24 units high (orthographic half-height 12), as wide as the 1334:750 reference screen.
struct StageView {
  static constexpr float kHalfHeight = 12.0f;
  static constexpr float kHalfWidth = kHalfHeight * 1334.0f / 750.0f;
  static constexpr glm::vec2 Min() { return {-kHalfWidth, -kHalfHeight}; }
  static constexpr glm::vec2 Max() { return {kHalfWidth, kHalfHeight}; }
};

struct StageWarning {
  enum class Kind {
    NoStartPoint,
    NoGoal,
    NoPins,
    LonelyPin,    ///< no other pin within the single-rope limit
    OutsideView,  ///< an object wholly outside the camera's view
    BrokenSolution,
    BadSlope,           ///< a slope the game would leave out (too few or many points, not convex)
    WeakRopes,          ///< an empty rope-strength table, or a row with strength below 1
    LoadError,          ///< an error the game logs when it places the stage (the editor's scene adds these)
    DuplicatePinName,   ///< two pins of one name (the editor and a solution can tell them apart by name only)
    JoinedWithoutRope,  ///< the start's floor runs on, unbroken and unblocked, to the goal
    ShowsPastScenery,   ///< the first view or the goal zoom would show where the drawn scenery ends
  };
  Kind kind;
  /// The item it is about (none for a missing start point, goal, pins, or the solution).
  std::optional<StageItemRef> item;
  /// One line for the editor ("Pin3: no other pin within 9 (the single-rope limit)").
  std::string text;
};

/// Names carried by more than one pin, each once, in the order their first pin comes.
std::vector<std::string> DuplicatePinNames(const StageDocument& document);

/// True when the character could walk from the start to the goal on the scenery alone: the goal
/// lies the way it faces, both stand on boxes whose tops are one level, those tops cover the way
/// between them without a gap, and no box rises across it. Slopes on the way count as unknown
/// (false), so that only a plain case is warned about.
bool IsJoinedWithoutRope(const StageDocument& document);

/// The warnings of a document, in a stable order (missing parts, pins, view, solution, slopes,
/// rope strength, a start joined to the goal, views that show past the scenery).
std::vector<StageWarning> StageWarnings(const StageDocument& document);

}  // namespace Vorn
