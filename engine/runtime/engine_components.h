// The engine modules' component types and per-process services, in one place.
#pragma once

#include "engine/prefs/preference_store.h"

namespace engine {

/// Registers every engine component type by name (idempotent).
void RegisterEngineComponents();
/// Starts the module services that live across scenes (preferences, physics world, render system
/// hooks, animators); StopEngineServices undoes it.
void StartEngineServices(PreferenceStore::Durability durability);
void StopEngineServices();

}  // namespace engine
