// The process-wide 2D physics world: stepping, gravity, layer filtering and queries.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <vector>

namespace engine {

class Collider;

/// What a ray or point query found.
struct RaycastHit {
  Collider* collider = nullptr;  ///< valid until the end of the frame
  glm::vec3 point{0.0f};         ///< world position of the hit
  float distance = 0.0f;         ///< along the ray from its origin, world units
};

/// Told about each fixed step by PhysicsWorld; solvers coupled to the bodies (the rope) use it.
/// Listeners are called in the order they were added. Main thread only.
class PhysicsStepListener {
 public:
  virtual ~PhysicsStepListener() = default;
  /// Before the first substep of a fixed step of dt seconds, after transforms were read.
  virtual void BeginStep(float dt) { (void)dt; }
  /// Before each substep of h seconds (bodies are where the previous substep left them).
  virtual void BeforeSubstep(float h) { (void)h; }
  /// After each substep of h seconds: bodies have moved; corrections may be applied to them.
  virtual void AfterSubstep(float h) { (void)h; }
  /// After the last substep and after bodies were written to their transforms, before collision
  /// events are delivered.
  virtual void EndStep(float dt) { (void)dt; }
};

/// Rigid bodies in the x/y plane over Box2D. One world per process, created on first use;
/// everything here is main thread only. Units: world units, seconds, mass units (kg-like).
class PhysicsWorld {
 public:
  static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

  /// World gravity in units/s², (0, -9.81) unless set.
  static glm::vec2 Gravity();
  static void SetGravity(glm::vec2 gravity);

  /// Box2D steps per fixed step (1 unless set; the rope asks for more). ArgumentError below 1.
  static int Substeps();
  static void SetSubsteps(int substeps);

  /// Whether colliders on layers a and b (0..31) touch; all pairs do unless set.
  static bool LayersCollide(int a, int b);
  static void SetLayerCollision(int a, int b, bool collide);

  /// Runs one fixed step of dt seconds: reads moved transforms, steps the bodies in substeps,
  /// writes the bodies' poses to their transforms, then delivers collision and trigger events.
  static void Step(float dt);
  /// Hooks Step into every fixed step of the frame loop (idempotent).
  static void InstallFrameHook();
  /// Number of fixed steps run since start-up (tests use it to tell frames apart).
  static int64_t StepCount();

  /// The collider a ray hits first within maxDistance. A ray crossing the plane z = 0 (the
  /// camera ray of an orthographic camera along +z) is a point query where it meets the plane;
  /// a ray within the plane is a 2D ray cast. Ties go to the collider created first.
  static std::optional<RaycastHit> Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                           uint32_t layerMask = kAllLayers, bool hitTriggers = true);
  /// Every active collider containing the point, oldest first.
  static std::vector<Collider*> OverlapPoint(glm::vec2 point, uint32_t layerMask = kAllLayers, bool hitTriggers = true);

  /// Adds a listener (not owned; remove it before it dies).
  static void AddStepListener(PhysicsStepListener* listener);
  static void RemoveStepListener(PhysicsStepListener* listener);

  /// Reads transforms moved by code into their bodies now (queries and Step do this themselves).
  static void SyncTransforms();
};

}  // namespace engine
