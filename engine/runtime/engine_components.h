// The engine modules' component types and per-process services, in one place.
#pragma once

namespace engine {

/// Registers every engine component type by name (idempotent).
void RegisterEngineComponents();
/// Starts the module services that live across scenes (preferences, physics world, render system
/// hooks, animators); StopEngineServices undoes it.
void StartEngineServices();
void StopEngineServices();

}  // namespace engine
