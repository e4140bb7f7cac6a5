// Base of the component singletons: one registered live component per type, found without a search.
#pragma once

#include "engine/core/component.h"
#include "engine/core/engine_reset.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "framework/core/type_name.h"

namespace KQ {

/// CRTP base: `class SoundManager : public SingletonComponent<SoundManager>`. The first T that
/// awakes registers itself; later ones are left alone (not destroyed). Main thread only.
/// A T that overrides Awake or OnDestroy must call this base's version first. Base: the component
/// class T derives through (a component base of its own family), engine::Component by default.
template <class T, class Base = engine::Component>
class SingletonComponent : public Base {
 public:
  /// The registered live T, or null; never creates one.
  static T* Instance() { return instance_.Get(); }

  /// Unless a live T is registered, makes a root object named FullTypeName<T>() ("Vorn.SoundManager")
  /// that survives scene loads, adds a T and registers it. Returns the registered T.
  static T* CreateInstance() {
    if (T* live = instance_.Get()) return live;
    engine::GameObject* object = engine::GameObject::Create(FullTypeName<T>());
    T* created = object->AddComponent<T>();
    Remember(created);
    engine::DontDestroyOnLoad(object);
    return created;
  }

 protected:
  SingletonComponent() = default;

  void Awake() override {
    if (!instance_.Get()) Remember(static_cast<T*>(this));
  }

  void OnDestroy() override {
    if (instance_.Get() == static_cast<T*>(this)) instance_ = nullptr;
  }

  /// Forgets the registered T at once (its object is being destroyed), so that the next
  /// CreateInstance makes a fresh one within the same frame.
  static void ForgetInstance() { instance_ = nullptr; }

 private:
  static void Remember(T* component) {
    instance_ = component->template GetRef<T>();
    // The object goes with the scenes at the engine reset; the handle is dropped as well.
    engine::EngineReset::Register(
        "singleton " + FullTypeName<T>(), [] { instance_ = nullptr; }, engine::ResetStage::Singletons);
  }

  // A weak handle, so a destroyed registrant reads as null even if OnDestroy never ran.
  static inline engine::Ref<T> instance_;
};

}  // namespace KQ
