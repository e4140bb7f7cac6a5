// RopeSystem: every rope stepped with the physics substeps, with two-way contacts on bodies.
#include "engine/rope/detail/rope_system.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "engine/core/engine_reset.h"
#include "engine/core/game_object.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/rope/detail/rope_contact.h"
#include "engine/rope/detail/rope_state.h"
#include "engine/rope/rope.h"
#include "engine/rope/rope_attachment.h"
#include "engine/rope/rope_collider.h"

namespace engine::detail {
namespace {

float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

bool Finite(glm::vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

Frame2D::Frame2D(const Pose2D& pose) : p(pose.position), c(std::cos(pose.angle)), s(std::sin(pose.angle)) {}

RopeSystem& RopeSystem::Get() {
  static RopeSystem* system = new RopeSystem();
  return *system;
}

void RopeSystem::Install() {
  PhysicsWorld::SetSubsteps(substeps);
  if (installed_) return;
  installed_ = true;
  // Registered after the physics world's reset, so the rope's substeps win over its default.
  EngineReset::Register("engine.rope", [this] {
    substeps = kDefaultSubsteps;
    iterations = kDefaultIterations;
    ropes_.clear();
    PhysicsWorld::SetSubsteps(substeps);
  });
  PhysicsWorld::AddStepListener(this);
  PhysicsWorld::InstallFrameHook();
}

void RopeSystem::AddRope(Rope* rope) {
  if (std::find(ropes_.begin(), ropes_.end(), rope) == ropes_.end()) ropes_.push_back(rope);
}

void RopeSystem::RemoveRope(Rope* rope) {
  std::erase(ropes_, rope);
  for (auto& rs : steps_)
    if (rs.rope == rope) rs.rope = nullptr;
}

void RopeSystem::AddCollider(RopeCollider* collider) {
  if (std::find(colliders_.begin(), colliders_.end(), collider) == colliders_.end()) colliders_.push_back(collider);
}

void RopeSystem::RemoveCollider(RopeCollider* collider) { std::erase(colliders_, collider); }

void RopeSystem::GatherShapes() {
  shapes_.clear();
  proxies_.clear();
  for (RopeCollider* rc : colliders_) {
    Collider* c = rc->GetCollider();
    if (!c || !c->IsActiveAndEnabled() || c->IsTrigger() || c->BodyShapes().empty()) continue;
    Shape s;
    s.collider = c;
    s.friction = c->Friction();
    Body* b = c->AttachedBody();
    if (b && b->Type() != BodyType::Static) {
      auto it = std::find_if(proxies_.begin(), proxies_.end(), [b](const BodyProxy& p) { return p.body == b; });
      if (it == proxies_.end()) {
        BodyProxy p;
        p.body = b;
        proxies_.push_back(p);
        it = proxies_.end() - 1;
      }
      s.proxy = static_cast<int>(it - proxies_.begin());
    } else {
      s.fixedFrame = Frame2D(c->BodyPose());
    }
    // Bounds at the step's start, for the attachment test below; each substep renews them.
    auto [lo, hi] = c->WorldBounds();
    s.lo = lo;
    s.hi = hi;
    shapes_.push_back(s);
  }
}

void RopeSystem::RefreshProxies() {
  for (auto& p : proxies_) {
    p.start = p.body->BodyPose();
    p.frame = Frame2D(p.start);
    p.frameAngle = p.start.angle;
    p.center = p.body->WorldCenterOfMass();
    p.localCenter = p.start.ApplyInverse(p.center);
    p.invMass = p.body->InverseMass();
    p.invInertia = p.body->InverseInertia();
    p.dCenter = glm::vec2(0.0f);
    p.dAngle = 0.0f;
    p.velocity = glm::vec2(p.body->Velocity());
    p.omega = glm::radians(p.body->AngularVelocity());
    p.dVelocity = glm::vec2(0.0f);
    p.dOmega = 0.0f;
    p.rolling = 0.0f;
  }
}

const Frame2D& RopeSystem::ShapeFrame(const Shape& s) const {
  return s.proxy >= 0 ? proxies_[s.proxy].frame : s.fixedFrame;
}

inline void RopeSystem::Correct(BodyProxy& p, glm::vec2 dCenter, float dAngle) {
  p.dCenter += dCenter;
  p.dAngle += dAngle;
  if (dAngle != 0.0f) {
    // A push through the centre turns the body by next to nothing: often the angle rounds to the
    // one the frame already has, and so would its cosine and sine.
    float a = p.start.angle + p.dAngle;
    if (std::bit_cast<uint32_t>(a) != std::bit_cast<uint32_t>(p.frameAngle)) {
      p.frame.c = std::cos(a);
      p.frame.s = std::sin(a);
      p.frameAngle = a;
    }
  }
  p.frame.p = p.center + p.dCenter - p.frame.Rotate(p.localCenter);
}

void RopeSystem::BeginStep(float) {
  inStep_ = true;
  substepIndex_ = 0;
  GatherShapes();
  // The pins are looked up in the grid, the shapes' bounds grown by more than the slack of the
  // test below can come to near them (that slack grows with the distance from the origin).
  float farthest = 0.0f;
  for (const Shape& sh : shapes_)
    if (Finite(sh.lo) && Finite(sh.hi))
      farthest = std::max({farthest, std::abs(sh.lo.x), std::abs(sh.lo.y), std::abs(sh.hi.x), std::abs(sh.hi.y)});
  BuildShapeGrid(2e-3f + 2e-5f * farthest);
  // Last step's entries are taken again, with the room their lists have grown.
  size_t used = 0;
  for (Rope* rope : ropes_) {
    if (!rope->IsActiveAndEnabled()) continue;
    RopeState& st = rope->State();
    const RopeSettings& set = rope->settings_;
    RopeAttachment* sa = rope->StartAttachment();
    RopeAttachment* ea = rope->EndAttachment();
    std::optional<glm::vec2> start = sa ? sa->ResolveTarget() : std::nullopt;
    std::optional<glm::vec2> end = ea ? ea->ResolveTarget() : std::nullopt;

    if (!st.built || rope->relayout_) {
      std::vector<glm::vec2> path;
      float rest = 0.0f;
      glm::vec2 origin(rope->GetTransform().Position());
      if (st.built) {
        path = st.x;
        rest = st.RestLength();
      } else if (start && end) {
        path = {*start, *end};
        float d = glm::length(*end - *start);
        rest = set.autoLength ? std::clamp(d * (1.0f + set.slack), set.minLength, set.maxLength)
                              : (rope->manualLength_ > 0.0f ? rope->manualLength_ : set.length);
      } else if (rope->path_.size() >= 2) {
        for (auto p : rope->path_) path.push_back(origin + p);
        if (start) {
          glm::vec2 shift = *start - path.front();
          for (auto& p : path) p += shift;
        }
        for (size_t i = 1; i < path.size(); ++i) rest += glm::length(path[i] - path[i - 1]);
        if (rope->manualLength_ > 0.0f) rest = rope->manualLength_;
      } else {
        glm::vec2 top = start ? *start : (end ? *end : origin);
        rest = rope->manualLength_ > 0.0f ? rope->manualLength_ : set.length;
        path = {top, top - glm::vec2(0.0f, rest)};
        if (!start && end) std::reverse(path.begin(), path.end());
      }
      bool wasTorn = st.torn;
      std::vector<uint8_t> broken = st.broken;
      BuildRope(st, set, path, std::max(rest, 1e-3f));
      if (wasTorn && broken.size() == st.broken.size()) {
        st.broken = broken;
        st.torn = true;
      }
      rope->relayout_ = false;
    }

    if (used == steps_.size()) steps_.emplace_back();
    RopeStep& rs = steps_[used++];
    rs.rope = rope;
    rs.startFrom = rs.startTo = rs.endFrom = rs.endTo = glm::vec2(0.0f);
    rs.pairs.clear();
    rs.touches.clear();
    rs.hasStart = start.has_value();
    rs.hasEnd = end.has_value();
    if (start) {
      rs.startTo = *start;
      if (!st.startAttached) st.startTarget = *start;
      rs.startFrom = st.startTarget;
    }
    if (end) {
      rs.endTo = *end;
      if (!st.endAttached) st.endTarget = *end;
      rs.endFrom = st.endTarget;
    }
    st.startAttached = rs.hasStart;
    st.endAttached = rs.hasEnd;
    rs.excluded.assign(shapes_.size(), 0);
    // Only a collider whose bounds hold a pin point can contain it; the slack covers rounding.
    auto near = [](const Shape& sh, glm::vec2 p) {
      const glm::vec2 slack = 1e-3f + 1e-5f * glm::abs(p);
      return p.x >= sh.lo.x - slack.x && p.x <= sh.hi.x + slack.x && p.y >= sh.lo.y - slack.y &&
             p.y <= sh.hi.y + slack.y;
    };
    for (const std::optional<glm::vec2>& pin : {start, end}) {
      if (!pin) continue;
      NearbyShapes(*pin, *pin, nearby_);
      for (int i : nearby_) {
        const Shape& sh = shapes_[static_cast<size_t>(i)];
        if (!rs.excluded[i] && near(sh, *pin) && sh.collider->OverlapPoint(*pin)) rs.excluded[i] = 1;
      }
    }
    BeginStepSums(st);
  }
  steps_.resize(used);
}

void RopeSystem::BeforeSubstep(float) {
  for (auto& p : proxies_) p.before = Frame2D(p.body->BodyPose());
}

void RopeSystem::AfterSubstep(float h) {
  if (!inStep_) return;
  RefreshProxies();
  for (auto& s : shapes_) {
    // Bounds at the substep's start; pairs are searched with a margin around them. A shape that
    // does not move within the step keeps the bounds it had at the step's start.
    if (s.proxy >= 0) {
      auto [lo, hi] = s.collider->WorldBounds();
      s.lo = lo;
      s.hi = hi;
    }
    s.primitives = s.collider->BodyShapes().data();
  }
  const int total = std::max(PhysicsWorld::Substeps(), 1);
  const float alpha = static_cast<float>(substepIndex_ + 1) / static_cast<float>(total);
  const glm::vec2 gravity = PhysicsWorld::Gravity();

  for (auto& rs : steps_) {
    if (!rs.rope) continue;
    RopeState& st = rs.rope->State();
    const RopeSettings& set = rs.rope->settings_;
    // The ends sweep from last step's targets to this step's over the substeps: a fast handle
    // pulls the rope along smoothly instead of jerking it once per frame.
    if (rs.hasStart) {
      glm::vec2 next = rs.startFrom + (rs.startTo - rs.startFrom) * alpha;
      st.startVelocity = (next - st.startTarget) / h;
      st.startTarget = next;
    }
    if (rs.hasEnd) {
      glm::vec2 next = rs.endFrom + (rs.endTo - rs.endFrom) * alpha;
      st.endVelocity = (next - st.endTarget) / h;
      st.endTarget = next;
    }
    if (!st.torn) {
      if (set.autoLength && rs.hasStart && rs.hasEnd) {
        float d = glm::length(st.endTarget - st.startTarget);
        ResizeRope(st, set, std::clamp(d * (1.0f + set.slack), set.minLength, set.maxLength));
      } else if (!set.autoLength && rs.rope->manualLength_ > 0.0f &&
                 std::abs(st.RestLength() - rs.rope->manualLength_) > 1e-6f) {
        ResizeRope(st, set, rs.rope->manualLength_);
      }
    }
    Predict(st, gravity, h);
  }

  float widest = 0.0f;
  for (auto& rs : steps_)
    if (rs.rope) widest = std::max(widest, rs.rope->settings_.thickness * 0.5f);
  BuildShapeGrid(widest + std::max(widest, 0.05f));
  stretchJobs_.clear();
  for (auto& rs : steps_) {
    if (!rs.rope) continue;
    PrepareStretch(rs.rope->State(), rs.rope->settings_, h);
    FindPairs(rs);
    stretchJobs_.push_back({&rs.rope->State(), rs.rope->settings_.stretchCompliance});
  }
  // Ropes of alike length side by side: a group's lanes go together as far as its shortest rope.
  std::stable_sort(stretchJobs_.begin(), stretchJobs_.end(),
                   [](const StretchJob& a, const StretchJob& b) { return a.state->Segments() > b.state->Segments(); });
  for (int it = 0; it < iterations; ++it) {
    bool outward = ((substepIndex_ + it) & 1) != 0;
    SolveStretch(stretchJobs_, h, outward);
    for (auto& rs : steps_)
      if (rs.rope) Collide(rs, it == iterations - 1);
    // Last, so that no substep ends with a particle beyond its reach: pulling it back at the
    // next substep would kick whatever rests on it.
    for (auto& rs : steps_)
      if (rs.rope && rs.rope->settings_.stretchCompliance == 0.0f) SolveLongRange(rs.rope->State());
  }

  for (auto& rs : steps_) {
    if (!rs.rope) continue;
    FinishSubstep(rs.rope->State(), rs.rope->settings_, h);
    RemoveSeparation(rs, h);
  }
  for (auto& p : proxies_) {
    if (p.rolling <= 0.0f || p.invInertia == 0.0f) continue;
    float spin = p.omega + p.dAngle / h + p.dOmega;
    p.dOmega -= spin * std::min(1.0f, p.rolling * h);
  }
  for (auto& p : proxies_)
    if (p.dCenter != glm::vec2(0.0f) || p.dAngle != 0.0f || p.dVelocity != glm::vec2(0.0f) || p.dOmega != 0.0f)
      p.body->ApplySolverCorrection(p.dCenter, p.dAngle, h, p.dVelocity, p.dOmega);
  ++substepIndex_;
}

namespace {

// Cell coordinates of a world coordinate, clamped so far-off or huge bounds stay countable.
int CellOf(float v, float cell) {
  const float c = std::isfinite(v) ? std::floor(v / cell) : 0.0f;
  return static_cast<int>(std::clamp(c, -1.0e8f, 1.0e8f));
}

}  // namespace

void RopeSystem::BuildShapeGrid(float margin) {
  // Grown by the widest rope's margin, so every rope finds at least the shapes it would have met.
  wideShapes_.clear();
  shapeCells_.assign(shapes_.size(), glm::ivec4(0, 0, -1, -1));
  glm::ivec2 lo(std::numeric_limits<int>::max()), hi(std::numeric_limits<int>::min());
  for (size_t i = 0; i < shapes_.size(); ++i) {
    const Shape& sh = shapes_[i];
    const int x0 = CellOf(sh.lo.x - margin, kCellSize), x1 = CellOf(sh.hi.x + margin, kCellSize);
    const int y0 = CellOf(sh.lo.y - margin, kCellSize), y1 = CellOf(sh.hi.y + margin, kCellSize);
    if (!Finite(sh.lo) || !Finite(sh.hi) || static_cast<int64_t>(x1 - x0 + 1) * (y1 - y0 + 1) > kMaxShapeCells) {
      wideShapes_.push_back(static_cast<int>(i));
      continue;
    }
    shapeCells_[i] = {x0, y0, x1, y1};
    lo = glm::min(lo, glm::ivec2(x0, y0));
    hi = glm::max(hi, glm::ivec2(x1, y1));
  }
  gridW_ = gridH_ = 0;
  cellStart_.assign(1, 0);
  cellShapes_.clear();
  if (lo.x > hi.x) return;
  if (static_cast<int64_t>(hi.x - lo.x + 1) * (hi.y - lo.y + 1) > kMaxGridCells) {
    // Shapes strewn too far apart for one grid: every rope meets all of them.
    for (size_t i = 0; i < shapes_.size(); ++i)
      if (shapeCells_[i].z >= shapeCells_[i].x) wideShapes_.push_back(static_cast<int>(i));
    std::sort(wideShapes_.begin(), wideShapes_.end());
    return;
  }
  gridX0_ = lo.x;
  gridY0_ = lo.y;
  gridW_ = hi.x - lo.x + 1;
  gridH_ = hi.y - lo.y + 1;
  // Counted, summed, then filled in shape order, so each cell lists its shapes ascending.
  cellStart_.assign(static_cast<size_t>(gridW_) * gridH_ + 1, 0);
  auto cellsOf = [&](const glm::ivec4& c, auto&& visit) {
    for (int cy = c.y; cy <= c.w; ++cy)
      for (int cx = c.x; cx <= c.z; ++cx) visit((cy - gridY0_) * gridW_ + (cx - gridX0_));
  };
  for (const glm::ivec4& c : shapeCells_) cellsOf(c, [&](int cell) { ++cellStart_[cell + 1]; });
  for (size_t k = 1; k < cellStart_.size(); ++k) cellStart_[k] += cellStart_[k - 1];
  cellShapes_.resize(static_cast<size_t>(cellStart_.back()));
  std::vector<int>& fill = nearby_;  // free until FindPairs
  fill.assign(cellStart_.begin(), cellStart_.end() - 1);
  for (size_t i = 0; i < shapeCells_.size(); ++i)
    cellsOf(shapeCells_[i], [&](int cell) { cellShapes_[static_cast<size_t>(fill[cell]++)] = static_cast<int>(i); });
}

void RopeSystem::NearbyShapes(glm::vec2 lo, glm::vec2 hi, std::vector<int>& out) const {
  if (!Finite(lo) || !Finite(hi)) {
    // Bounds that are not numbers compare as overlapping everything.
    out.resize(shapes_.size());
    for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<int>(i);
    return;
  }
  out.assign(wideShapes_.begin(), wideShapes_.end());
  const int x0 = std::max(CellOf(lo.x, kCellSize), gridX0_),
            x1 = std::min(CellOf(hi.x, kCellSize), gridX0_ + gridW_ - 1);
  const int y0 = std::max(CellOf(lo.y, kCellSize), gridY0_),
            y1 = std::min(CellOf(hi.y, kCellSize), gridY0_ + gridH_ - 1);
  for (int cy = y0; cy <= y1; ++cy)
    for (int cx = x0; cx <= x1; ++cx) {
      const int cell = (cy - gridY0_) * gridW_ + (cx - gridX0_);
      out.insert(out.end(), cellShapes_.begin() + cellStart_[cell], cellShapes_.begin() + cellStart_[cell + 1]);
    }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
}

void RopeSystem::FindPairs(RopeStep& rs) {
  RopeState& st = rs.rope->State();
  const float r = rs.rope->settings_.thickness * 0.5f;
  const int segs = st.Segments();
  rs.pairs.clear();
  if (segs < 1 || shapes_.empty()) return;
  // Pairs are searched once per substep; the margin covers what moves during its passes.
  const float margin = r + std::max(r, 0.05f);
  // Bounds of each run of kRun segments, then of the whole rope: a shape is tested against the
  // segments of the runs it overlaps only.
  const int runs = (segs + kRun - 1) / kRun;
  runBounds_.resize(static_cast<size_t>(runs));
  glm::vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (int k = 0; k < runs; ++k) {
    glm::vec2 rlo = st.x[k * kRun], rhi = rlo;
    const int last = std::min((k + 1) * kRun, segs);
    for (int i = k * kRun + 1; i <= last; ++i) {
      rlo = glm::min(rlo, st.x[i]);
      rhi = glm::max(rhi, st.x[i]);
    }
    runBounds_[k] = {rlo, rhi};
    lo = glm::min(lo, rlo);
    hi = glm::max(hi, rhi);
  }
  // Only shapes in the grid cells the rope's bounds cover can pass the test below; they are met
  // in the same (ascending) order as a scan of all shapes would meet them.
  NearbyShapes(lo, hi, nearby_);
  for (int index : nearby_) {
    const size_t i = static_cast<size_t>(index);
    if (rs.excluded[i]) continue;
    const Shape& sh = shapes_[i];
    glm::vec2 slo = sh.lo - margin, shi = sh.hi + margin;
    if (hi.x < slo.x || lo.x > shi.x || hi.y < slo.y || lo.y > shi.y) continue;
    const int prims = static_cast<int>(sh.collider->BodyShapes().size());
    for (int k = 0; k < runs; ++k) {
      const auto& [rlo, rhi] = runBounds_[k];
      if (rhi.x < slo.x || rlo.x > shi.x || rhi.y < slo.y || rlo.y > shi.y) continue;
      const int end = std::min((k + 1) * kRun, segs);
      for (int j = k * kRun; j < end; ++j) {
        if (st.broken[j]) continue;
        glm::vec2 a = st.x[j], b = st.x[j + 1];
        if (std::max(a.x, b.x) < slo.x || std::min(a.x, b.x) > shi.x || std::max(a.y, b.y) < slo.y ||
            std::min(a.y, b.y) > shi.y)
          continue;
        for (int p = 0; p < prims; ++p) rs.pairs.push_back({static_cast<int>(i), p, j});
      }
    }
  }
}

inline RopeSystem::Taut RopeSystem::TautOf(const RopeState& st, int i) {
  // A particle pulled taut against an attached end cannot move farther from it: the push of a
  // contact is turned along what is left free, and the part that is blocked is carried by the
  // rope to that end. Without this a heavy body resting on light particles converges only over
  // hundreds of passes and the rope behaves like a trampoline.
  Taut t;
  const int last = st.Count() - 1;
  auto taut = [&](int anchor, float reach, glm::vec2& u) {
    if (reach <= 0.0f) return false;
    glm::vec2 d = st.x[i] - st.x[anchor];
    float len2 = glm::dot(d, d);
    float limit = reach * (1.0f - kTautTolerance);
    if (len2 < limit * limit || len2 < 1e-18f) return false;
    u = d / std::sqrt(len2);
    return true;
  };
  t.start = st.startAttached && i <= st.startPieceEnd && taut(0, st.reachStart[i], t.us);
  t.end = st.endAttached && i >= st.endPieceBegin && taut(last, st.reachEnd[i], t.ue);
  return t;
}

inline RopeSystem::Freedom RopeSystem::Free(const Taut& t, glm::vec2 n) {
  Freedom f;
  f.direction = n;
  f.us = t.us;
  f.ue = t.ue;
  if (!t.start && !t.end) return f;
  for (int pass = 0; pass < 2; ++pass) {
    if (t.start && glm::dot(f.direction, t.us) > 0.0f) {
      f.direction -= t.us * glm::dot(f.direction, t.us);
      f.startBlocked = true;
    }
    if (t.end && glm::dot(f.direction, t.ue) > 0.0f) {
      f.direction -= t.ue * glm::dot(f.direction, t.ue);
      f.endBlocked = true;
    }
  }
  // Two ends in the plane leave no room to give way, unless they pull along one line.
  if (f.startBlocked && f.endBlocked && std::abs(Cross(t.us, t.ue)) > 1e-3f) f.direction = glm::vec2(0.0f);
  return f;
}

inline void RopeSystem::CarryBlocked(RopeState& st, int i, const Freedom& f, glm::vec2 force) {
  // force: what the contact put on the particle and the ends took; split it onto their lines.
  if (f.startBlocked && f.endBlocked) {
    float det = f.us.x * f.ue.y - f.us.y * f.ue.x;
    if (std::abs(det) > 1e-3f) {
      float ts = (force.x * f.ue.y - force.y * f.ue.x) / det;
      float te = (f.us.x * force.y - f.us.y * force.x) / det;
      st.lraStart[i] += std::max(ts, 0.0f);
      st.lraEnd[i] += std::max(te, 0.0f);
      return;
    }
  }
  if (f.startBlocked) st.lraStart[i] += std::max(glm::dot(force, f.us), 0.0f);
  if (f.endBlocked) st.lraEnd[i] += std::max(glm::dot(force, f.ue), 0.0f);
}

void RopeSystem::Collide(RopeStep& rs, bool last) {
  RopeState& st = rs.rope->State();
  if (last) rs.touches.clear();
  const RopeSettings& set = rs.rope->settings_;
  const float r = set.thickness * 0.5f;
  const bool lra = set.stretchCompliance == 0.0f;
  // Pairs come shape by shape: the friction of the pair is worked out once per shape.
  int muShape = -1;
  float mu = 0.0f;
  for (const Pair& pr : rs.pairs) {
    const Shape& sh = shapes_[pr.shape];
    const ShapePrimitive& prim = sh.primitives[pr.primitive];
    BodyProxy* bp = sh.proxy >= 0 ? &proxies_[sh.proxy] : nullptr;
    const Frame2D pose = ShapeFrame(sh);
    const int j = pr.segment;
    SegmentContact c;
    if (!FindSegmentContact(prim, pose.ApplyInverse(st.x[j]), pose.ApplyInverse(st.x[j + 1]), r, c)) continue;
    const glm::vec2 n = pose.Rotate(c.normal);
    const glm::vec2 q = pose.Apply(c.shapePoint);
    const float t = c.t;
    Taut t0, t1;
    if (lra) {
      t0 = TautOf(st, j);
      t1 = TautOf(st, j + 1);
    }
    const Freedom f0 = Free(t0, n), f1 = Free(t1, n);
    // Generalised inverse mass of the rope point along n, and of the body.
    const float w0 = st.w[j] * glm::dot(f0.direction, f0.direction);
    const float w1 = st.w[j + 1] * glm::dot(f1.direction, f1.direction);
    const float wr = (1 - t) * (1 - t) * w0 + t * t * w1;
    const float invM = bp ? bp->invMass : 0.0f;
    const float invI = bp ? bp->invInertia : 0.0f;
    const glm::vec2 arm = bp ? q - (bp->center + bp->dCenter) : glm::vec2(0.0f);
    const float rn = Cross(arm, n);
    const float wb = invM + invI * rn * rn;
    if (wr + wb <= 0.0f) continue;
    const float dl = c.depth / (wr + wb);
    st.bearing[j] += dl;
    if (last) rs.touches.push_back({j, sh.proxy, t, n, arm, f0.direction, f1.direction});
    st.x[j] += f0.direction * (dl * (1 - t) * st.w[j]);
    st.x[j + 1] += f1.direction * (dl * t * st.w[j + 1]);
    if (bp && wb > 0.0f) {
      Correct(*bp, -n * (dl * invM), -invI * rn * dl);
      if (lra) {
        CarryBlocked(st, j, f0, (n - f0.direction) * (dl * (1 - t)));
        CarryBlocked(st, j + 1, f1, (n - f1.direction) * (dl * t));
      }
    }

    // Static friction at the position level, no more than mu times the normal push.
    if (pr.shape != muShape) {
      muShape = pr.shape;
      mu = std::sqrt(set.friction * sh.friction);
    }
    if (mu <= 0.0f) continue;
    glm::vec2 pNow = st.x[j] * (1 - t) + st.x[j + 1] * t;
    glm::vec2 pPrev = st.prev[j] * (1 - t) + st.prev[j + 1] * t;
    glm::vec2 qNow = bp ? bp->frame.Apply(c.shapePoint) : q;
    glm::vec2 qPrev = bp ? bp->before.Apply(c.shapePoint) : q;
    glm::vec2 slip = (pNow - pPrev) - (qNow - qPrev);
    slip -= n * glm::dot(slip, n);
    float len = glm::length(slip);
    if (len < 1e-9f || !Finite(slip)) continue;
    glm::vec2 tau = slip / len;
    // Only along the slip: a taut particle gives way less, but friction must not push it
    // towards or away from the body.
    const float g0 = glm::dot(Free(t0, -tau).direction, -tau), g1 = glm::dot(Free(t1, -tau).direction, -tau);
    float rt = Cross(arm, tau);
    float wt = (1 - t) * (1 - t) * st.w[j] * g0 + t * t * st.w[j + 1] * g1 + invM + invI * rt * rt;
    if (wt <= 0.0f) continue;
    float lt = std::min(len / wt, mu * dl);
    st.x[j] -= tau * (lt * (1 - t) * st.w[j] * g0);
    st.x[j + 1] -= tau * (lt * t * st.w[j + 1] * g1);
    if (bp && (invM > 0.0f || invI > 0.0f)) Correct(*bp, tau * (lt * invM), invI * rt * lt);
  }
}

void RopeSystem::RemoveSeparation(RopeStep& rs, float h) {
  // Position corrections turn into velocity; where they only pushed two touching things apart
  // that velocity is not real and would make bodies hop on the rope. Take it out, as the
  // velocity pass of the XPBD rigid-body method does (Müller et al. 2020), restitution 0.
  RopeState& st = rs.rope->State();
  for (const Touch& c : rs.touches) {
    const int j = c.segment;
    const float t = c.t;
    BodyProxy* bp = c.proxy >= 0 ? &proxies_[c.proxy] : nullptr;
    if (bp) bp->rolling = std::max(bp->rolling, rs.rope->settings_.rollingResistance);
    glm::vec2 vr = st.v[j] * (1 - t) + st.v[j + 1] * t;
    glm::vec2 vb(0.0f);
    float invM = 0.0f, invI = 0.0f, rn = 0.0f;
    if (bp) {
      glm::vec2 v = bp->velocity + bp->dCenter / h + bp->dVelocity;
      float w = bp->omega + bp->dAngle / h + bp->dOmega;
      vb = v + glm::vec2(-c.arm.y, c.arm.x) * w;
      invM = bp->invMass;
      invI = bp->invInertia;
      rn = Cross(c.arm, c.normal);
    }
    float vn = glm::dot(vr - vb, c.normal);
    if (vn <= 0.0f) continue;
    float w0 = st.w[j] * glm::dot(c.free0, c.normal);
    float w1 = st.w[j + 1] * glm::dot(c.free1, c.normal);
    float wsum = (1 - t) * (1 - t) * w0 + t * t * w1 + invM + invI * rn * rn;
    if (wsum <= 0.0f) continue;
    float p = vn / wsum;
    st.v[j] -= c.free0 * (p * (1 - t) * st.w[j]);
    st.v[j + 1] -= c.free1 * (p * t * st.w[j + 1]);
    if (bp) {
      bp->dVelocity += c.normal * (p * invM);
      bp->dOmega += invI * rn * p;
    }
  }
}

void RopeSystem::EndStep(float) {
  if (!inStep_) return;
  inStep_ = false;
  const int ran = std::max(substepIndex_, 1);
  std::vector<std::pair<Ref<Rope>, RopeTear>> tears;
  for (auto& rs : steps_) {
    Rope* rope = rs.rope;
    if (!rope) continue;
    RopeState& st = rope->State();
    // Decided once per fixed step, after its last substep, on the tension over the tear window.
    RecordStep(st, ran);
    const WindowLoad load = ReadWindow(st);
    rope->maxTension_ = load.tension;
    const float threshold = rope->TearThreshold();
    if (rope->settings_.tearingEnabled && load.weakest >= 0 && load.tension > threshold) {
      BreakSegment(st, load.weakest);
      tears.push_back({rope->GetRef<Rope>(), RopeTear{load.weakest, load.tension, threshold}});
    }
  }
  for (auto& rs : steps_) rs.rope = nullptr;
  for (auto& [rope, tear] : tears)
    if (Rope* r = rope.Get()) r->EmitTear(tear);
}

}  // namespace engine::detail
