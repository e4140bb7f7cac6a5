// Ready-made copies of a template kept hidden until asked for, and taken back instead of
// destroyed.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "framework/core/type_name.h"

namespace KQ {

/// CRTP base of a pooled component: `class Bullet : public PreloadPool<Bullet>`. The pool is the
/// T on a template object, which copies the engine::Template it was given (SetTemplate, or
/// FromTemplate); each copy's T knows its template's T as origin. Copies are held through
/// engine handles, so one destroyed elsewhere is dropped, never reached. A T that overrides
/// Release() adds `using PreloadPool<T>::Release;` to keep Release(T*) visible. Main thread only.
template <class T>
class PreloadPool : public engine::Component {
 public:
  /// One copy and whether it is handed out.
  struct InstanceStatus {
    engine::Ref<T> instance;
    bool isUsing = false;

    /// Shows the copy only when isUsing.
    InstanceStatus(engine::Ref<T> instance_, bool isUsing_) : instance(std::move(instance_)), isUsing(isUsing_) {
      if (T* alive = instance.Get()) alive->GetGameObject().SetActive(isUsing);
    }
    /// Destroys the copy if it still exists, and forgets it.
    void Unload() {
      if (T* alive = instance.Get()) engine::Destroy(&alive->GetGameObject());
      instance = nullptr;
    }
  };

  /// A hidden template object made from tmpl (its root must carry a T), ready to pool copies of
  /// tmpl; null (with the template's error line) when it has none.
  static T* FromTemplate(std::shared_ptr<const engine::Template> tmpl) {
    if (!tmpl) return nullptr;
    engine::GameObject* object = engine::Instantiate(*tmpl);
    T* pool = object ? object->GetComponent<T>() : nullptr;
    if (!pool) {
      if (object) engine::Destroy(object);
      return nullptr;
    }
    object->SetActive(false);
    pool->SetTemplate(std::move(tmpl));
    return pool;
  }

  /// The template the copies are made from.
  void SetTemplate(std::shared_ptr<const engine::Template> tmpl) { template_ = std::move(tmpl); }

  /// Makes num copies under parent (keeping their world placement), recorded with isUsing and
  /// shown only when isUsing; then keeps free copies under parent.
  void Load(engine::Transform* parent, int num, bool isUsing) {
    for (int i = 0; i < num; ++i) {
      T* copy = MakeCopy(parent);
      if (!copy) break;
      loadedLists.emplace_back(copy->template GetRef<T>(), isUsing);
    }
    SetParentObj(parent);
  }
  void Load(int num, bool isUsing) { Load(nullptr, num, isUsing); }
  void SetParentObj(engine::Transform* parent) {
    parentObj = parent ? parent->GetGameObject().GetRef() : engine::Ref<engine::GameObject>();
  }

  /// The first free copy, shown and marked in use; records of copies destroyed meanwhile are
  /// dropped. With none free, a new copy at the top level named "<full class name>(<records
  /// before it>)". Null when the template cannot be instantiated.
  T* GetInstance() {
    for (auto it = loadedLists.begin(); it != loadedLists.end();) {
      if (it->isUsing) {
        ++it;
        continue;
      }
      T* alive = it->instance.Get();
      if (!alive) {
        it = loadedLists.erase(it);
        continue;
      }
      alive->GetGameObject().SetActive(true);
      it->isUsing = true;
      return alive;
    }
    T* copy = MakeCopy(nullptr);
    if (!copy) return nullptr;
    copy->GetGameObject().SetName(FullTypeName<T>() + "(" + std::to_string(loadedLists.size()) + ")");
    loadedLists.emplace_back(copy->template GetRef<T>(), true);
    return copy;
  }
  T* GetInstance(const glm::vec3& position, const glm::quat& rotation) {
    T* copy = GetInstance();
    if (copy) {
      copy->GetTransform().SetPosition(position);
      copy->GetTransform().SetRotation(rotation);
    }
    return copy;
  }
  T* GetInstance(engine::Transform* parent, bool worldPositionStay) {
    T* copy = GetInstance();
    if (copy) copy->GetTransform().SetParent(parent, worldPositionStay);
    return copy;
  }

  /// On a copy: hands itself back to its template. On the template: nothing.
  virtual void Release() {
    if (T* pool = origin.Get()) pool->Release(static_cast<T*>(this));
  }
  /// On a copy: forwarded to the template. On the template: puts target back under the pool's
  /// parent (or the top level), hidden and free; an unknown target is ignored.
  void Release(T* target) {
    if (IsCopy()) {
      if (T* pool = origin.Get()) pool->Release(target);
      return;
    }
    for (auto& status : loadedLists) {
      T* alive = status.instance.Get();
      if (!alive || alive != target) continue;
      engine::GameObject* parent = parentObj.Get();
      alive->GetTransform().SetParent(parent ? &parent->GetTransform() : nullptr, true);
      alive->GetGameObject().SetActive(false);
      status.isUsing = false;
      return;
    }
  }
  /// Destroys every recorded copy that still exists and forgets them all.
  void UnloadAll() {
    for (auto& status : loadedLists) status.Unload();
    loadedLists.clear();
  }

  /// The template's T on a copy (null on the template, and once the template is destroyed).
  T* Origin() const { return origin.Get(); }
  const std::vector<InstanceStatus>& LoadedLists() const { return loadedLists; }

 protected:
  engine::Ref<T> origin;
  std::vector<InstanceStatus> loadedLists;
  engine::Ref<engine::GameObject> parentObj;

 private:
  bool IsCopy() const { return isCopy_; }

  T* MakeCopy(engine::Transform* parent) {
    if (!template_) return nullptr;
    engine::GameObject* object = engine::Instantiate(*template_, parent, true);
    T* copy = object ? object->GetComponent<T>() : nullptr;
    if (!copy) {
      if (object) engine::Destroy(object);
      return nullptr;
    }
    copy->origin = this->template GetRef<T>();
    copy->isCopy_ = true;
    return copy;
  }

  std::shared_ptr<const engine::Template> template_;
  bool isCopy_ = false;
};

}  // namespace KQ
