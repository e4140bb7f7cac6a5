// The version of how a run plays out, for results stored from earlier runs.
#pragma once

namespace engine {

/// Bump it with every change that can alter how a stage's run plays out: the rope (engine/rope),
/// the physics (engine/physics, the fixed step) or the character's walk (game/stage's
/// PlayerController and its template). The stage checker's stored verdicts name the version
/// they were made under, and `vorn-stage check` refuses those of another.
inline constexpr int kSimulationVersion = 1;

}  // namespace engine
