// The process-wide rope simulation: how finely it steps and how it joins the physics step.
#pragma once

#include <vector>

namespace engine {

class Rope;

/// Steps every enabled Rope inside the physics fixed step, substep by substep with the bodies,
/// so contacts push bodies back within the same substep. Main thread only.
class RopeWorld {
 public:
  /// Joins the physics step and asks it for Substeps() substeps (idempotent).
  static void Install();
  /// Substeps per fixed step, shared with the physics world (8 unless set). ArgumentError < 1.
  static int Substeps();
  static void SetSubsteps(int substeps);
  /// Constraint passes per substep (3 unless set). ArgumentError below 1.
  static int Iterations();
  static void SetIterations(int iterations);
  /// Enabled ropes in the order they were enabled.
  static const std::vector<Rope*>& Ropes();
};

}  // namespace engine
