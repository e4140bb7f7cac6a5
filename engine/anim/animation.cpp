// Property names and keyframe sampling.
#include "engine/anim/animation.h"

#include <algorithm>
#include <array>
#include <utility>

namespace engine {
namespace {
constexpr std::array<std::pair<std::string_view, AnimProperty>, 5> kProperties{{
    {"alpha", AnimProperty::Alpha},
    {"offset", AnimProperty::Offset},
    {"scale", AnimProperty::Scale},
    {"sprite", AnimProperty::Sprite},
    {"active", AnimProperty::Active},
}};
}  // namespace

std::optional<AnimProperty> ParseAnimProperty(std::string_view name) {
  for (auto& [n, p] : kProperties)
    if (n == name) return p;
  return std::nullopt;
}

const char* AnimPropertyName(AnimProperty property) {
  for (auto& [n, p] : kProperties)
    if (p == property) return n.data();
  return "?";
}

const AnimKey& AnimTrack::StepAt(float time) const {
  // The last key whose time is not after `time`.
  auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const AnimKey& k) { return t < k.time; });
  return it == keys.begin() ? keys.front() : *std::prev(it);
}

glm::vec3 AnimTrack::Sample(float time) const {
  if (keys.empty()) return glm::vec3(0.0f);
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  auto hi = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const AnimKey& k) { return t < k.time; });
  auto lo = std::prev(hi);
  float span = hi->time - lo->time;
  float f = span > 0 ? (time - lo->time) / span : 1.0f;
  return glm::mix(lo->value, hi->value, f);
}

}  // namespace engine
