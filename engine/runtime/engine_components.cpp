// Module registration, dispatched in one place so the runtime stays short.
#include "engine/runtime/engine_components.h"

#include "engine/anim/anim_components.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_registration.h"
#include "engine/core/content_paths.h"
#include "engine/physics/physics_registration.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/render_components.h"
#include "engine/rope/rope_registration.h"
#include "engine/ui/ui_components.h"

namespace engine {

void RegisterEngineComponents() {
  RegisterRenderComponents();
  RegisterAnimComponents();
  RegisterPhysicsComponents();
  RegisterRopeComponents();
  RegisterAudioComponents();
  RegisterUiComponents();
}

void StartEngineServices(PreferenceStore::Durability durability) {
  PreferenceStore::Instance().Open(ContentPaths::PersistentData(), durability);
}

void StopEngineServices() {
  PreferenceStore::Instance().Close();
  AudioDevice::Close();
}

}  // namespace engine
