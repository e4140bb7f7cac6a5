// RopeWorld: the public face of the rope system's settings.
#include "engine/rope/rope_world.h"

#include "engine/core/errors.h"
#include "engine/physics/physics_world.h"
#include "engine/rope/detail/rope_system.h"

namespace engine {

void RopeWorld::Install() { detail::RopeSystem::Get().Install(); }

int RopeWorld::Substeps() { return detail::RopeSystem::Get().substeps; }

void RopeWorld::SetSubsteps(int substeps) {
  if (substeps < 1) throw ArgumentError("substeps must be at least 1", "substeps");
  detail::RopeSystem::Get().substeps = substeps;
  PhysicsWorld::SetSubsteps(substeps);
}

int RopeWorld::Iterations() { return detail::RopeSystem::Get().iterations; }

void RopeWorld::SetIterations(int iterations) {
  if (iterations < 1) throw ArgumentError("iterations must be at least 1", "iterations");
  detail::RopeSystem::Get().iterations = iterations;
}

const std::vector<Rope*>& RopeWorld::Ropes() { return detail::RopeSystem::Get().Ropes(); }

}  // namespace engine
