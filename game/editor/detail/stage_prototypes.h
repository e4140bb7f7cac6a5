// The standard items new stage objects are cloned from.
#pragma once

#include "game/editor/detail/stage_json.h"

namespace Vorn::editor_detail {

/// A pin object named "Pin1" at the pin depth (z -0.5): tag Pin, layer 8, its drawing, a circle
/// collider of radius 0.6, a rope collider and Vorn.PinController.
Json PinPrototype();
/// An iron ball object named "IronBall" whose own references read "Gimmicks/IronBall".
Json IronBallPrototype();
/// The goal object named "Goal" with its trigger, partner, balloon and meeting places; its
/// references read "Goal/...".
Json GoalPrototype();

}  // namespace Vorn::editor_detail
