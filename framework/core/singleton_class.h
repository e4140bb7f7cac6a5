// Base of the plain-object singletons (models and services that are not scene components).
#pragma once

#include "engine/core/engine_reset.h"
#include "engine/core/log.h"
#include "framework/core/type_name.h"

namespace KQ {

/// CRTP base: `class MainGameModel : public SingletonClass<MainGameModel>`. T needs a
/// parameterless constructor this base can reach. Main thread only; nothing is locked.
template <class T>
class SingletonClass {
 public:
  /// The one T, made with T() on first use and kept until the engine reset (boot, shutdown,
  /// between tests) deletes it; the next call then makes a new one.
  /// If T() throws, logs "<full type name>is nothing" and rethrows; the next call tries again.
  static T& Instance() {
    if (instance_ == nullptr) {
      try {
        instance_ = new T();
      } catch (...) {
        engine::Log::Error(FullTypeName<T>() + "is nothing");
        throw;
      }
      engine::EngineReset::Register(
          "singleton " + FullTypeName<T>(),
          [] {
            // Nulled first: a destructor that asks for the instance must not get the dying one.
            T* old = instance_;
            instance_ = nullptr;
            delete old;
          },
          engine::ResetStage::Singletons);
    }
    return *instance_;
  }

 protected:
  SingletonClass() = default;
  ~SingletonClass() = default;
  SingletonClass(const SingletonClass&) = default;
  SingletonClass& operator=(const SingletonClass&) = default;

 private:
  // Never deleted at exit (an exit-time destructor could run after the services it uses); only
  // the engine reset deletes it, while every service is still up.
  static inline T* instance_ = nullptr;
};

}  // namespace KQ
