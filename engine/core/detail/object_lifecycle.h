// Internal: runs component hooks at the right moments and keeps the deferred-destroy and
// pending-start queues.
#pragma once

#include <vector>

#include "engine/core/game_object.h"

namespace engine {

class ObjectLifecycle {
 public:
  /// Awake (once) and OnEnable when the component is enabled; queues Start.
  static void Activate(Component& c);
  static void Deactivate(Component& c);
  /// Runs Activate/Deactivate over an object and its descendants that changed state.
  static void PropagateActive(GameObject& go, bool nowActive);
  /// Ends construction of a tree built from a file and wakes it up.
  static void FinishConstruction(GameObject& root);

  static void QueueDestroy(GameObject& go);
  static void QueueDestroy(Component& c);
  /// Destroys at once: hooks, lifetimes, then ownership released.
  static void DestroyNow(GameObject& go);
  static void ProcessDestroys();
  /// Calls Start on components that were enabled since the last call.
  static void RunPendingStarts();
  /// Forgets every queue (shutdown).
  static void Clear();

  // Raw flag access for the object builder, which sets up objects before any hook may run.
  static void SetConstructing(GameObject& go, bool v) { go.constructing_ = v; }
  static void SetActiveSelfRaw(GameObject& go, bool v) { go.activeSelf_ = v; }
  static void SetEnabledRaw(Component& c, bool v) { c.enabled_ = v; }
  static void MoveToScene(GameObject& go, Scene* scene, bool asRoot) { go.MoveToScene(scene, asRoot); }

  /// Runs a hook and turns an escaping exception into an engine-log line.
  template <class F>
  static void Guard(Component& c, const char* hook, F&& f);
};

}  // namespace engine
