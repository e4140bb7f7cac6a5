// Plays keyframed states on an object and its children: fades, bobbing, pops, sprite and visibility switches.
#pragma once

#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {

class GameObject;

/// A state machine of one layer (layer 0). The default state starts whenever the component is
/// enabled; Play switches state at once and poses the targets in the same call. Every enabled
/// animator advances once per frame in the Update phase, after the frame's per-frame streams, by
/// Time::DeltaTime() times speed. Main thread only.
///
/// Offsets and scales are relative to the pose the object has apart from the animation, so game
/// code may move an animated object; a state that does not animate an offset or scale takes the
/// previous state's contribution away. Alpha, sprite and active keep their last animated value.
class Animator final : public Component {
 public:
  std::string TypeName() const override { return "Animator"; }

  /// Starts stateName on layer 0 at normalizedTime (0 = its start, 0.5 = half way), restarting it
  /// if it is the state already playing. An unknown
  /// state, another layer, or an animator that is not active and enabled: an error is logged and
  /// nothing changes.
  void Play(const std::string& stateName, int layer = 0, float normalizedTime = 0);
  /// The playing state (empty name before any state started, or for layers other than 0).
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  bool HasState(int layer, const std::string& stateName) const;

  /// Integer parameters read by transitions. Setting or reading one that is neither declared nor
  /// used by a transition logs a warning; reading it gives 0.
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name) const;

  /// True from the first time the animator was enabled on an active object, for good.
  bool IsInitialized() const { return initialized_; }
  /// Playback rate (1 = real time, 0 = paused).
  float Speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }

  /// Replaces the states (animators built in code); the first is the default unless named.
  void SetStates(std::vector<AnimState> states, std::string defaultState = {});
  void SetTransitions(std::vector<AnimTransition> transitions);
  const std::vector<AnimState>& States() const { return states_; }

  /// Advances this animator by dt seconds (before speed). The frame hook calls it.
  void Advance(double dt);

  void ReadFields(FieldReader& reader) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Applied {  // an offset or scale this animator currently adds to one object
    Ref<GameObject> object;
    bool scale = false;         // a scale factor, else an offset
    glm::vec3 amount{0.0f};     // offset added, or scale factor applied
    glm::vec3 restScale{1.0f};  // scale without the animation
    glm::vec3 written{0.0f};    // the scale last written, to notice others changing it
  };

  int FindState(const std::string& name) const;
  void Enter(int state, float seconds);
  void ApplyPose();
  GameObject* Target(const AnimTrack& track, size_t trackIndex);
  void Report(size_t track, const std::string& what);  // logs once per track of the state
  void ApplyOffset(GameObject& go, glm::vec3 offset);
  void ApplyScale(GameObject& go, glm::vec3 factor);
  void RemoveUnanimated();
  float StateSeconds() const;
  float NormalizedTime() const;

  std::vector<AnimState> states_;
  std::vector<AnimTransition> transitions_;
  std::map<std::string, int> parameters_;
  std::string defaultState_;
  float speed_ = 1.0f;

  int current_ = -1;
  double elapsed_ = 0;  // seconds since the current state started
  bool initialized_ = false;
  std::vector<Applied> applied_;
  std::vector<Ref<GameObject>> targets_;  // per track of the current state
  std::vector<bool> reported_;            // per track of the current state: missing target logged
};

}  // namespace engine
