// A simulated particle rope: its material, length, tearing and the points of its path.
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/rope/rope_settings.h"
#include "engine/rx/observable.h"

namespace engine {

class RopeAttachment;
namespace detail {
struct RopeState;
class RopeSystem;
}  // namespace detail

/// What a tear event tells: where the rope broke and under what tension.
struct RopeTear {
  int segment = 0;         ///< the broken segment (between particles segment and segment + 1)
  float tension = 0.0f;    ///< the rope's MaxTension() that passed the threshold, force units
  float threshold = 0.0f;  ///< the threshold it passed (TearThreshold())
};

/// A rope in the plane z = 0, simulated at the fixed step together with the physics bodies. Its
/// ends hang on the RopeAttachment components of its object; with autoLength and both ends
/// attached its rest length follows their distance. It collides with colliders that carry an
/// enabled RopeCollider. Particles are in world space; the object's own transform is not moved.
/// Registered as "Rope". Main thread only.
class Rope final : public Component {
 public:
  Rope();
  ~Rope() override;
  std::string TypeName() const override { return "Rope"; }
  /// Fields: the RopeSettings fields by name, and path [[x, y], ...] (optional first layout,
  /// relative to the object, used when the ends do not decide it).
  void ReadFields(FieldReader& reader) override;

  const RopeSettings& Settings() const { return settings_; }
  /// Replaces the settings; ArgumentError naming the first impossible field. A new spacing
  /// lays the rope out again along its current path at the next step.
  void SetSettings(const RopeSettings& settings);
  /// First layout (relative to the object); ArgumentError ("path") unless >= 2 finite points.
  void SetPath(std::vector<glm::vec2> path);

  /// Length at rest of the unbroken segments, world units (0 before the first step).
  float RestLength() const;
  /// Length of the simulated path along the unbroken segments, world units.
  float CurrentLength() const;
  /// The particle positions, first to last, z = 0: the control points of the drawn curve.
  std::vector<glm::vec3> PathControlPoints() const;
  int ParticleCount() const;
  /// Pieces of the rope: one before a tear, more after. Each is a run of particle positions.
  std::vector<std::vector<glm::vec3>> Pieces() const;

  bool IsTearingEnabled() const { return settings_.tearingEnabled; }
  void SetTearingEnabled(bool enabled) { settings_.tearingEnabled = enabled; }
  /// Larger is harder to tear. ArgumentError ("multiplier") unless finite and >= 0.
  float TearResistanceMultiplier() const { return settings_.tearResistanceMultiplier; }
  void SetTearResistanceMultiplier(float multiplier);
  /// Tension at which the rope breaks: tearResistance × multiplier, in force units
  /// (mass·units/s²), compared with MaxTension() at the end of every fixed step. It then breaks
  /// at the segment bodies bore on hardest over the same window (where a load presses on it),
  /// or at the most tense one when nothing touches it.
  float TearThreshold() const { return settings_.tearResistance * settings_.tearResistanceMultiplier; }
  /// Highest tension of a segment averaged over the last RopeSettings::kTearWindowSteps fixed
  /// steps, force units; steps before the rope was laid out or last tore count as zero.
  float MaxTension() const { return maxTension_; }
  bool IsTorn() const;
  /// Fires after the fixed step in which the rope broke (at most one break per rope and step);
  /// completes when the rope is destroyed.
  rx::Observable<RopeTear> OnTearAsObservable() const;

  /// Rest length follows the ends' distance (see RopeSettings::autoLength); a torn rope keeps
  /// its length.
  bool HasAutoLength() const { return settings_.autoLength; }
  void SetAutoLength(bool on) { settings_.autoLength = on; }
  /// Sets the rest length by hand and turns auto length off. ArgumentError ("length") unless > 0.
  void SetRestLength(float length);

  /// The attachments of this rope's object for its first and its last particle (null when none).
  RopeAttachment* StartAttachment() const;
  RopeAttachment* EndAttachment() const;

  /// Internal to the rope module.
  detail::RopeState& State() const { return *state_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class detail::RopeSystem;
  void EmitTear(const RopeTear& tear);
  RopeSettings settings_;
  std::vector<glm::vec2> path_;
  std::unique_ptr<detail::RopeState> state_;
  float maxTension_ = 0.0f;
  float manualLength_ = -1.0f;
  bool relayout_ = false;
  struct Events;
  std::unique_ptr<Events> events_;
};

}  // namespace engine
