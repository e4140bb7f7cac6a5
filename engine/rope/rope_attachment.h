// Ties one end of a rope to a transform.
#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {

class Transform;

enum class RopeEnd { Start, End };

/// Holds the first (Start) or last (End) particle of the Rope on the same object at the world
/// x/y of a target transform, following it at every fixed step. The rope does not pull the
/// target. When the target is destroyed, or its position stops being finite, the end stays at
/// the last good position. Registered as "RopeAttachment". Main thread only.
class RopeAttachment final : public Component {
 public:
  std::string TypeName() const override { return "RopeAttachment"; }
  /// Fields: end ("start" or "end"), target (object path; optional).
  void ReadFields(FieldReader& reader) override;

  RopeEnd End() const { return end_; }
  void SetEnd(RopeEnd end) { end_ = end; }
  /// The transform followed; null when none was set or it was destroyed.
  Transform* Target() const { return target_.Get(); }
  /// Follows target from the next fixed step on; null lets the end go free.
  void SetTarget(Transform* target);

  /// Where the end is held this step: the target's position, or the last good one; nullopt
  /// when the end is free. Logs an error once when the target's position is not finite.
  std::optional<glm::vec2> ResolveTarget();

 private:
  RopeEnd end_ = RopeEnd::Start;
  Ref<Transform> target_;
  bool hasTarget_ = false;
  bool hasLastGood_ = false;
  bool reportedBad_ = false;
  glm::vec2 lastGood_{0.0f};
};

}  // namespace engine
