// Internal: the listener that steps all ropes with the physics substeps, and its registries.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/physics/collider_shape.h"
#include "engine/physics/physics_world.h"
#include "engine/rope/detail/rope_state.h"

namespace engine {
class Body;
class Collider;
class Rope;
class RopeCollider;
}  // namespace engine

namespace engine::detail {

/// A pose with its turn's cosine and sine worked out once: contacts transform a lot of points.
struct Frame2D {
  glm::vec2 p{0.0f};
  float c = 1.0f, s = 0.0f;
  Frame2D() = default;
  explicit Frame2D(const Pose2D& pose);
  glm::vec2 Apply(glm::vec2 v) const { return p + Rotate(v); }
  glm::vec2 Rotate(glm::vec2 v) const { return {c * v.x - s * v.y, s * v.x + c * v.y}; }
  glm::vec2 ApplyInverse(glm::vec2 w) const {
    glm::vec2 d = w - p;
    return {c * d.x + s * d.y, -s * d.x + c * d.y};
  }
};

class RopeSystem final : public PhysicsStepListener {
 public:
  static RopeSystem& Get();

  void Install();
  void AddRope(Rope* rope);
  void RemoveRope(Rope* rope);
  void AddCollider(RopeCollider* collider);
  void RemoveCollider(RopeCollider* collider);

  const std::vector<Rope*>& Ropes() const { return ropes_; }
  static constexpr int kDefaultSubsteps = 8;
  static constexpr int kDefaultIterations = 3;
  int substeps = kDefaultSubsteps;
  int iterations = kDefaultIterations;

  void BeginStep(float dt) override;
  void BeforeSubstep(float h) override;
  void AfterSubstep(float h) override;
  void EndStep(float dt) override;

 private:
  struct BodyProxy {
    Body* body = nullptr;
    Pose2D start;             // pose after Box2D's substep, before our corrections
    Frame2D before;           // pose before Box2D's substep (friction sees the body's own motion)
    Frame2D frame;            // current, with corrections
    float frameAngle = 0.0f;  // the angle frame's cosine and sine are of
    glm::vec2 localCenter{0.0f};
    glm::vec2 center{0.0f};
    float invMass = 0.0f, invInertia = 0.0f;
    glm::vec2 dCenter{0.0f};
    float dAngle = 0.0f;
    glm::vec2 velocity{0.0f};   // after Box2D's substep
    float omega = 0.0f;         // radians/s
    glm::vec2 dVelocity{0.0f};  // from the velocity pass
    float dOmega = 0.0f;
    float rolling = 0.0f;  // strongest rolling resistance of the ropes it touches
  };
  struct Shape {
    Collider* collider = nullptr;
    int proxy = -1;  // -1: does not move within the step
    Frame2D fixedFrame;
    float friction = 0.0f;
    glm::vec2 lo{0.0f}, hi{0.0f};                // world bounds at the substep's start
    const ShapePrimitive* primitives = nullptr;  // the collider's BodyShapes(), this substep
  };
  struct Pair {
    int shape;
    int primitive;
    int segment;
  };
  struct Freedom {
    glm::vec2 direction{0.0f};  // the part of a push the particle may follow
    bool startBlocked = false, endBlocked = false;
    glm::vec2 us{0.0f}, ue{0.0f};  // from each attached end towards the particle
  };
  struct Touch {
    int segment;
    int proxy;
    float t;
    glm::vec2 normal;
    glm::vec2 arm;
    glm::vec2 free0, free1;
  };
  struct RopeStep {
    Rope* rope = nullptr;
    bool hasStart = false, hasEnd = false;
    glm::vec2 startFrom{0.0f}, startTo{0.0f}, endFrom{0.0f}, endTo{0.0f};
    std::vector<uint8_t> excluded;  // per shape
    std::vector<Pair> pairs;
    std::vector<Touch> touches;  // contacts of the last pass, for the velocity pass
  };

  void GatherShapes();
  void BuildShapeGrid(float margin);
  /// Shapes whose bounds, grown by margin, may overlap lo..hi: ascending, no repeats.
  void NearbyShapes(glm::vec2 lo, glm::vec2 hi, std::vector<int>& out) const;
  void RefreshProxies();
  static constexpr float kTautTolerance = 1e-3f;
  struct Taut {
    bool start = false, end = false;  // at full reach from that attached end
    glm::vec2 us{0.0f}, ue{0.0f};
  };
  [[gnu::always_inline]] static Taut TautOf(const RopeState& st, int i);
  [[gnu::always_inline]] static Freedom Free(const Taut& t, glm::vec2 n);
  [[gnu::always_inline]] static void CarryBlocked(RopeState& st, int i, const Freedom& f, glm::vec2 force);
  void FindPairs(RopeStep& rs);
  void Collide(RopeStep& rs, bool last);
  void RemoveSeparation(RopeStep& rs, float h);
  [[gnu::always_inline]] void Correct(BodyProxy& p, glm::vec2 dCenter, float dAngle);
  const Frame2D& ShapeFrame(const Shape& s) const;

  bool installed_ = false;
  std::vector<Rope*> ropes_;
  std::vector<RopeCollider*> colliders_;
  std::vector<BodyProxy> proxies_;
  std::vector<Shape> shapes_;
  std::vector<RopeStep> steps_;
  // The broad phase: shapes by the grid cells their grown bounds cover, rebuilt each substep, as
  // one list per cell over the shapes' extent (cellStart_ indexes cellShapes_). Shapes over more
  // than kMaxShapeCells cells (a long ground) are listed apart and always met, and so is every
  // shape when the extent would need more than kMaxGridCells cells.
  static constexpr float kCellSize = 2.0f;
  static constexpr int kMaxShapeCells = 64;
  static constexpr int kMaxGridCells = 1 << 16;
  int gridX0_ = 0, gridY0_ = 0, gridW_ = 0, gridH_ = 0;
  std::vector<int> cellStart_;
  std::vector<int> cellShapes_;
  std::vector<glm::ivec4> shapeCells_;  // per shape: x0, y0, x1, y1; x1 < x0 when not in the grid
  std::vector<int> wideShapes_;
  std::vector<int> nearby_;                                 // scratch of FindPairs
  static constexpr int kRun = 8;                            // segments per run of FindPairs' bounds
  std::vector<std::pair<glm::vec2, glm::vec2>> runBounds_;  // scratch of FindPairs
  std::vector<StretchJob> stretchJobs_;                     // this substep's ropes, for the side-by-side stretch passes
  int substepIndex_ = 0;
  bool inStep_ = false;
};

}  // namespace engine::detail
