// Base of everything attached to a game object, with the object lifecycle hooks.
#pragma once

#include <memory>
#include <string>

#include "engine/core/lifetime.h"
#include "engine/core/ref.h"

namespace engine {

class GameObject;
class Transform;
class FieldReader;

/// A behaviour attached to one GameObject. Created only through GameObject::AddComponent or a
/// scene/template file; owned by its object. Hooks run on the main thread:
/// Awake (once, when the object is first active) -> OnEnable -> Start (before the first frame it
/// lives through) -> ... -> OnDisable -> OnDestroy.
class Component : public std::enable_shared_from_this<Component> {
 public:
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject& GetGameObject() const { return *gameObject_; }
  Transform& GetTransform() const;

  /// The enabled flag of this component (a Transform is always enabled).
  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  /// Enabled, and its object active in the hierarchy, and not destroyed.
  bool IsActiveAndEnabled() const;
  /// True once Destroy was requested for this component or its object.
  bool IsDestroying() const;

  /// Ends when this component or its object is destroyed.
  const Lifetime& GetLifetime() const { return lifetime_; }

  /// A weak handle to this component.
  template <class T = Component>
  Ref<T> GetRef() {
    return Ref<T>(weak_from_this(), static_cast<T*>(this), lifetime_);
  }

  /// The registered type name ("" for types never registered).
  virtual std::string TypeName() const { return typeName_; }

  /// Reads editor values from a scene or template file. Unknown fields are reported by the loader.
  virtual void ReadFields(FieldReader& reader);

 protected:
  Component() = default;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class ObjectLifecycle;
  friend class ComponentRegistry;

  GameObject* gameObject_ = nullptr;
  Lifetime lifetime_ = Lifetime::Create();
  std::string typeName_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
  bool destroying_ = false;
};

}  // namespace engine
