// What the stage camera can show of a stage, on every screen shape the game supports.
#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace Vorn {

/// An axis-aligned box on the stage plane, world units; min is the bottom-left. Plain data.
struct WorldBox {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};

  glm::vec2 size() const { return max - min; }
  glm::vec2 center() const { return (min + max) * 0.5f; }
  bool IsEmpty() const { return max.x < min.x || max.y < min.y; }
  /// The smallest box holding both; an empty box adds nothing.
  WorldBox Union(const WorldBox& o) const;
  /// Grown by `margin` on every side.
  WorldBox Grown(float margin) const { return {min - glm::vec2(margin), max + glm::vec2(margin)}; }
  static WorldBox Empty() { return {glm::vec2(1.0f), glm::vec2(-1.0f)}; }
  bool operator==(const WorldBox&) const = default;
};

/// The camera's views of a stage. Zooms (orthographic half-heights) are given for the 1334 x 750
/// shape; on a narrower screen the camera keeps that width (CameraManager::FittedOrthoSize).
struct StageViews {
  /// The view a stage opens on: centred on the origin.
  static constexpr float kFirstZoom = 12.0f;
  /// The title screen may widen the first view up to this zoom to keep the stage clear of its
  /// texts (TitleFraming), moving the camera up or down only.
  static constexpr float kTitleMaxZoom = 18.0f;
  /// The zoom on the goal when the stage is won.
  static constexpr float kGoalZoom = 10.0f;
  /// The supported screen shapes, width over height: from a tall phone held upright (9:21) to
  /// the widest phone held sideways (the UI's widest shape).
  static constexpr float kNarrowestAspect = 9.0f / 21.0f;
  static constexpr float kWidestAspect = 1624.0f / 750.0f + 0.001f;

  /// Everything a view on `focus` at `zoom` shows on any supported shape. Any thread.
  static WorldBox Reach(glm::vec2 focus, float zoom);
};

/// Where a view would show past the drawn scenery (bare sky at its sides or below it): one line
/// per side, naming the view ("the goal zoom shows past the scenery on the right, to x 40.2; the
/// scenery is drawn to x 30.0"); empty when the scenery covers every view. `drawn` are the
/// scenery's drawn boxes (StageScenery::DrawnBoxes); no scenery at all is one line. Any thread.
std::vector<std::string> SceneryViewProblems(const std::vector<WorldBox>& drawn, std::optional<glm::vec2> goal);

/// The world box of what a player must see of a stage: every active shape drawn under `stage`
/// (pins, the goal and its partner, the balloon, iron balls), except its scenery, and under
/// `player` when given. Main thread only.
WorldBox StageContentBounds(const engine::GameObject& stage, const engine::GameObject* player);

/// Where the title screen puts the camera so that `content` (world) shows inside `freeRect`
/// (screen pixels, bottom-left origin) of a screen of `screen` pixels, starting from the stage's
/// own view (camera x/y `focus`, fitted half-height `halfHeight`): unchanged when the content
/// already shows there; else zoomed out (never in, at most to `maxHalfHeight`) and moved up or
/// down, never sideways. Any thread.
struct TitleFrame {
  glm::vec2 focus{0.0f};
  float halfHeight = 0.0f;
};
TitleFrame TitleFraming(const WorldBox& content, const WorldBox& freeRect, glm::vec2 screen, glm::vec2 focus,
                        float halfHeight, float maxHalfHeight);

}  // namespace Vorn
