// Waiting for an animator state to play through, as a stream that emits once.
#pragma once

#include <string>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/rx/observable.h"

namespace Vorn {

/// Static helpers that turn "play this state and tell me when it is over" into a stream. Every
/// check runs once per frame in the Update phase. Main thread only.
class AnimatorExtension {
 public:
  AnimatorExtension() = delete;

  /// Emits the current state information of `layer` once the wait is over, then completes:
  /// without a name, when the current state's normalised time reaches 1; with a name, once that
  /// state has been seen, when it reaches 1 or another state has replaced it. Frames before the
  /// animator is initialised (and, with a name, before the state is current) are skipped. Completes
  /// without a value when the animator is destroyed or, after the skips, not active and enabled.
  static engine::rx::Observable<engine::AnimatorStateInfo> EndAsObservable(engine::Animator& animator,
                                                                           const std::string& stateName = {},
                                                                           int layer = 0);

  /// Starts `stateName` on `layer` now (from its beginning) and returns EndAsObservable for it.
  /// A state the animator does not have gives a stream that fails at once: waiting for a state
  /// that can never become current would otherwise never end.
  static engine::rx::Observable<engine::AnimatorStateInfo> PlayAsObservable(engine::Animator& animator,
                                                                            const std::string& stateName,
                                                                            int layer = 0);
};

}  // namespace Vorn
