// The editor's view of the stage plane: where its camera looks, how far it is zoomed, the grid,
// and the outline a selection is drawn with. Pure data and functions, tested without a window.
// Picking and snapping are the model's (stage_picking.h).
#pragma once

#include <cstddef>
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "game/editor/stage_item.h"

namespace Vorn {

/// The editor camera: the stage point at the screen's centre and the orthographic half-height
/// (the game's camera shows 12). Zoom keeps the half-height within [kMinHalfHeight, kMaxHalfHeight].
struct EditorView {
  static constexpr float kMinHalfHeight = 2.0f;
  static constexpr float kMaxHalfHeight = 40.0f;
  /// One wheel step scales the half-height by this factor (in) or its inverse (out).
  static constexpr float kZoomStep = 0.85f;

  glm::vec2 center{0.0f};
  float halfHeight = 12.0f;

  /// Zooms by `steps` wheel steps (positive: closer), keeping the stage point `anchor` where it is
  /// on screen.
  void ZoomAt(glm::vec2 anchor, float steps);

  /// The view that shows the stage rectangle [worldMin, worldMax] as large as it fits in the
  /// screen rectangle [freeMin, freeMax] (screen pixels, bottom-left origin) of a screen of size
  /// `screen`, centred in it.
  static EditorView Fit(glm::vec2 worldMin, glm::vec2 worldMax, glm::vec2 freeMin, glm::vec2 freeMax, glm::vec2 screen);
};

/// The grid the editor snaps to and draws.
struct EditorGrid {
  bool snap = true;
  float step = 0.5f;  ///< world units between snap points
};

/// The spacing of the labelled axis ticks for a view this many units high: 1, 2, 5 or 10 units, so
/// that about 6 to 15 ticks span it.
float TickSpacing(float viewHeight);

/// How far (world units) from an item's outline a click still picks it (see stage_picking.h).
inline constexpr float kPickSlack = 0.15f;

/// World-space corners of an item's outline for drawing a highlight: a circle is (centre, radius
/// in x), a box its four corners, a slope its points.
struct ItemOutline {
  bool circle = false;
  glm::vec2 center{0.0f};
  float radius = 0.0f;
  std::vector<glm::vec2> points;
};
ItemOutline OutlineOf(const StageItem& item);

}  // namespace Vorn
