// What an animator plays: states with a length and loop flag, and keyframed tracks as data.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// One keyframe: time in seconds from the state's start and the value at that time, as the
/// property's AnimValueKind lays it out (numbers in value.x, vectors in value.xyz, colours in
/// value.rgba, flags as 0/1 in value.x, names in name).
struct AnimKey {
  float time = 0;
  glm::vec4 value{0.0f};
  std::string name;
};

/// Keys in time order for one property of one object. Blended kinds interpolate linearly,
/// stepped kinds switch at each key; before the first key the first value holds, after the last
/// the last.
struct AnimTrack {
  std::string target;    ///< child path from the animator's object ("Body/Face"); "" = the object itself
  std::string property;  ///< a name registered with AnimProperties ("alpha")
  std::vector<AnimKey> keys;

  glm::vec4 Sample(float time) const;
  /// The key in force at time (the last one at or before it, else the first). keys must not be empty.
  const AnimKey& StepAt(float time) const;
};

struct AnimState {
  std::string name;
  float length = 0;  ///< seconds
  bool loop = false;
  /// State that follows once a non-looping state has played through ("" = stay).
  std::string next;
  std::vector<AnimTrack> tracks;
};

/// Switches to `to` when the integer parameter equals `equals` while the current state is `from`
/// ("" or "*" = any state other than `to`).
struct AnimTransition {
  std::string from;
  std::string to;
  std::string parameter;
  int equals = 0;
};

/// The current state of an animator layer as game code reads it.
struct AnimatorStateInfo {
  std::string name;
  /// Seconds played over the state's length; keeps growing past 1 (the integer part counts
  /// loops, or tells that a one-shot state has finished). 1 at once for zero-length states.
  float normalizedTime = 0;
  float length = 0;
  bool loop = false;
  bool IsName(std::string_view n) const { return name == n; }
};

}  // namespace engine
