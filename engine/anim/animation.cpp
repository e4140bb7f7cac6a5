// Keyframe sampling.
#include "engine/anim/animation.h"

#include <algorithm>

namespace engine {

const AnimKey& AnimTrack::StepAt(float time) const {
  // The last key whose time is not after `time`.
  auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const AnimKey& k) { return t < k.time; });
  return it == keys.begin() ? keys.front() : *std::prev(it);
}

glm::vec4 AnimTrack::Sample(float time) const {
  if (keys.empty()) return glm::vec4(0.0f);
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  auto hi = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const AnimKey& k) { return t < k.time; });
  auto lo = std::prev(hi);
  float span = hi->time - lo->time;
  float f = span > 0 ? (time - lo->time) / span : 1.0f;
  return glm::mix(lo->value, hi->value, f);
}

}  // namespace engine
