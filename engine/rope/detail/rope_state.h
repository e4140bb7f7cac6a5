// Internal: one rope's particles and segments, and the position-based steps that move them.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <span>
#include <vector>

#include "engine/rope/rope_settings.h"

namespace engine::detail {

/// Particles 0..n-1 joined by segments 0..n-2 (segment j joins j and j+1). Every segment rests
/// at spacing except the last, the "cursor", which takes up length changes (0.5..1.5 spacing).
struct RopeState {
  std::vector<glm::vec2> x, prev, v;
  std::vector<float> w;                      // inverse mass; 0 for an attached end
  std::vector<float> rest;                   // per segment
  std::vector<uint8_t> broken;               // per segment
  std::vector<float> lambda;                 // per segment, this substep (negative = pulling)
  std::vector<float> lraStart, lraEnd;       // per particle, this substep (>= 0)
  std::vector<float> reachStart, reachEnd;   // rest length to each attached end; 0 when none
  std::vector<float> alongStart;             // reachStart over the whole reach (1 when none)
  int startPieceEnd = 0, endPieceBegin = 0;  // cached by UpdateReach
  // What UpdateReach last worked from; it works again only when one of them changed.
  bool reachKnown = false, reachStartAttached = false, reachEndAttached = false;
  std::vector<float> reachRest;
  std::vector<uint8_t> reachBroken;
  std::vector<float> tensionSum;  // per segment, over the substeps of this step
  std::vector<float> bearing;     // per segment, this substep: contact pushes on it (>= 0)
  std::vector<float> bearingSum;  // per segment, over the substeps of this step (force units)
  // The tear window: per segment, the last kTearWindowSteps step averages of its tension and of
  // its bearing, segment-major (segment j's from j * kTearWindowSteps). Steps before the rope was
  // laid out or last tore count as zero.
  std::vector<float> windowTension, windowBearing;
  int windowHead = 0;                     // column the next step goes to
  std::vector<float> scratchA, scratchB;  // reused by FinishSubstep
  // ResizeRope's sum of the rest lengths before the cursor, for that many segments of that spacing.
  float othersSum = 0.0f;
  int othersCount = -1;
  uint32_t othersSpacing = 0;
  // Per segment, this substep, as the stretch passes read it: w[j], w[j + 1], rest and the inverse
  // denominator (0: nothing to move).
  std::vector<glm::vec4> stretchPack;
  uint64_t layoutSerial = 0;  // counts UpdateReach's new layouts
  uint64_t packLayout = ~uint64_t{0};
  uint32_t packAlpha = 0, packMass = 0;  // bits of what the pack was made with
  float particleInverseMass = 1.0f;
  bool built = false;
  bool torn = false;
  bool startAttached = false, endAttached = false;
  glm::vec2 startTarget{0.0f}, endTarget{0.0f};      // where attached ends are this substep
  glm::vec2 startVelocity{0.0f}, endVelocity{0.0f};  // of the targets over this substep

  int Count() const { return static_cast<int>(x.size()); }
  int Segments() const { return Count() > 0 ? Count() - 1 : 0; }
  float RestLength() const;
  float CurrentLength() const;
  /// Last particle of the piece that starts at particle 0 / first particle of the piece that
  /// ends at the last particle.
  int StartPieceEnd() const;
  int EndPieceBegin() const;
};

/// Lays out a fresh rope of restLength along path (at least two points), stretched or
/// squeezed evenly onto it.
void BuildRope(RopeState& s, const RopeSettings& settings, const std::vector<glm::vec2>& path, float restLength);
/// Changes the rest length to desired by growing or shrinking the cursor segment, adding or
/// removing particles next to the end so that no segment leaves 0.5..1.5 spacing.
void ResizeRope(RopeState& s, const RopeSettings& settings, float desired);
/// Starts a substep: remembers positions, applies gravity and moves free particles; attached
/// ends go to their targets.
void Predict(RopeState& s, glm::vec2 gravity, float h);
/// Works out each segment's solver denominator once the substep's masses are known.
void PrepareStretch(RopeState& s, const RopeSettings& settings, float h);
/// One pass over the segments, ends inwards or middle outwards: no segment longer than its rest.
void SolveStretch(RopeState& s, const RopeSettings& settings, float h, bool outward);
/// One rope of a SolveStretch pass over several.
struct StretchJob {
  RopeState* state = nullptr;
  float stretchCompliance = 0.0f;
};
/// SolveStretch on each rope, four ropes at once in vector lanes: each rope's segments are solved
/// in the same order and with the same operations as alone, so the result is the same bits.
void SolveStretch(std::span<const StretchJob> ropes, float h, bool outward);
/// Rest length from each particle to each attached end (Predict calls it).
void UpdateReach(RopeState& s);
/// No particle farther from an attached end than the rest length between them.
void SolveLongRange(RopeState& s);
/// Ends a substep: velocities from positions, damping, and the segments' tension and bearing
/// summed.
void FinishSubstep(RopeState& s, const RopeSettings& settings, float h);
/// Starts a fixed step's sums of tension and bearing from zero.
void BeginStepSums(RopeState& s);
/// Tension of each segment averaged over the substeps of the step (force units).
std::vector<float> StepTension(const RopeState& s, int substeps);
/// Ends a fixed step: each segment's tension and bearing, averaged over its substeps, become the
/// newest entries of the tear window.
void RecordStep(RopeState& s, int substeps);

/// What the tear window says about a rope.
struct WindowLoad {
  float tension = 0.0f;  ///< highest tension of a segment, averaged over the window
  int weakest = -1;      ///< where it would give; -1 when no segment is whole
};
/// The rope's highest tension over the window, and the segment it gives at: the one bodies bear
/// on hardest over the window (a taut run carries one tension all along, highest at its pins by
/// the rope's own weight, but it is cut where a load presses on it), else the most tense one.
WindowLoad ReadWindow(const RopeState& s);
/// Breaks segment j (the rope then hangs in two pieces) and empties the tear window: the pieces
/// start afresh, so the load that broke the rope does not break them again.
void BreakSegment(RopeState& s, int j);

}  // namespace engine::detail
