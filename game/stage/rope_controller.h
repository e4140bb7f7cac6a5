// The game's handle on one rope: its start pin, its dragged end and its tearing.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/rx/disposable.h"

namespace engine {
class Rope;
class RopeAttachment;
}  // namespace engine

namespace Vorn {

/// Root component of the "Rope" template, beside the engine's Rope and its two RopeAttachments
/// (start, end). Fields: handleTr (object path of the free end the end attachment follows),
/// rope (object path; else the Rope on this object), palette (list of "#RRGGBB" colours a stage's
/// ropes take in turn). Main thread only.
class RopeController final : public engine::Component {
 public:
  std::string TypeName() const override { return "Vorn.RopeController"; }
  void ReadFields(engine::FieldReader& reader) override;

  /// The rope's free end; the stage moves it while dragging and puts it on the end pin.
  engine::Transform* HandleTr() const { return handleTr_.Get(); }
  engine::Rope* rope() const;
  engine::RopeAttachment* startAttachment() const;
  engine::RopeAttachment* endAttachment() const;

  /// Remembers the start target's world position and hangs the rope's start on it; the handle
  /// starts there too, so the rope grows from the pin.
  void Initialize(engine::Transform* startTargetTr);
  void SetEndAttachment(engine::Transform* endTargetTr);
  /// Longest wait, in seconds of game time, before a rope still straining from being laid is
  /// made tearable anyway.
  static constexpr double kTearCalmWait = 0.5;

  /// Tearing on, with multiplier Length() × tearResistanceBase; a rope still straining from
  /// being laid (last step's tension over its threshold) starts tearing once it is within it,
  /// or after kTearCalmWait, whichever comes first.
  void SetTearEnabled(float tearResistanceBase);
  /// Debug aid: remembers position as the last path point and logs "Length: <rest length>".
  void EditPath(const glm::vec3& position);
  /// Straight distance in x/y from the start position to the handle (not the simulated length).
  float Length() const;
  glm::vec3 StartPos() const { return startPos_; }
  /// The remembered last path point.
  glm::vec3 LastPathPoint() const { return lastPathPoint_; }
  /// Colours the rope with palette entry index (modulo its size); no palette, no change.
  void SetColorIndex(int index);

 private:
  engine::Ref<engine::Transform> handleTr_;
  engine::Ref<engine::Rope> rope_;
  std::vector<engine::Color> palette_;
  glm::vec3 startPos_{0.0f};
  glm::vec3 lastPathPoint_{0.0f};
  engine::rx::Disposable armWhenCalm_;
};

}  // namespace Vorn
