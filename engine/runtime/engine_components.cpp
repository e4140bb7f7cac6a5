// Module registration, dispatched in one place so the runtime stays short.
#include "engine/runtime/engine_components.h"

#include "engine/core/content_paths.h"
#include "engine/prefs/player_prefs.h"

namespace engine {

void RegisterEngineComponents() {}

void StartEngineServices() { PlayerPrefs::Instance().Open(ContentPaths::PersistentData()); }

void StopEngineServices() { PlayerPrefs::Instance().Close(); }

}  // namespace engine
