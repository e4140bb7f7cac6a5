// The one instance of a component made from a built-in template on first use, remembered weakly.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/engine_reset.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/resources.h"
#include "engine/core/template.h"

namespace engine {

/// How a template singleton's new object is kept: by default across scene loads.
inline void KeepAcrossLoads(GameObject& object) { DontDestroyOnLoad(&object); }

/// The live `T` remembered in `live`; when there is none (or it is being destroyed), loads the
/// built-in template `templateName`, instantiates it, takes the `T` on its root, remembers it in
/// `live` (which the engine reset clears, under "singleton <typeName>") and hands its object to
/// `place` (by default KeepAcrossLoads). Null with one error line naming the template when it is
/// missing or has no `T` on its root (the instance is destroyed at once); the loader names a
/// broken template itself. `live` must outlive the process (a static). Main thread only.
template <class T>
T* TemplateSingleton(Ref<T>& live, const std::string& templateName, std::string_view typeName,
                     const std::function<void(GameObject&)>& place = KeepAcrossLoads) {
  if (T* existing = live.Get(); existing && !existing->IsDestroying()) return existing;
  const auto tmpl = Resources::LoadTemplate(templateName);
  if (!tmpl) {
    Log::Error(std::string(typeName) + ": the template '" + templateName + "' is not in the resource folder");
    return nullptr;
  }
  GameObject* object = Instantiate(*tmpl);
  if (!object) return nullptr;  // the loader has named the fault
  T* made = object->GetComponent<T>();
  if (!made) {
    Log::Error(std::string(typeName) + ": the template '" + templateName + "' has no " + std::string(typeName) +
               " on its root");
    DestroyImmediate(object);
    return nullptr;
  }
  live = made->template GetRef<T>();
  EngineReset::Register(
      "singleton " + std::string(typeName), [&live] { live = nullptr; }, ResetStage::Singletons);
  if (place) place(*object);
  return made;
}

}  // namespace engine
