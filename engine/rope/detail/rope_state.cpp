// Position-based rope dynamics: prediction, inextensible segments, long-range limits, resizing.
#include "engine/rope/detail/rope_state.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace engine::detail {

float RopeState::RestLength() const {
  float sum = 0.0f;
  for (int j = 0; j < Segments(); ++j)
    if (!broken[j]) sum += rest[j];
  return sum;
}

float RopeState::CurrentLength() const {
  float sum = 0.0f;
  for (int j = 0; j < Segments(); ++j)
    if (!broken[j]) sum += glm::length(x[j + 1] - x[j]);
  return sum;
}

int RopeState::StartPieceEnd() const {
  for (int j = 0; j < Segments(); ++j)
    if (broken[j]) return j;
  return Count() - 1;
}

int RopeState::EndPieceBegin() const {
  for (int j = Segments() - 1; j >= 0; --j)
    if (broken[j]) return j + 1;
  return 0;
}

namespace {

void ResizeArrays(RopeState& s, int n) {
  s.x.resize(n);
  s.prev.resize(n);
  s.v.resize(n);
  s.w.resize(n);
  s.lraStart.assign(n, 0.0f);
  s.lraEnd.assign(n, 0.0f);
  int m = std::max(n - 1, 0);
  s.rest.resize(m);
  s.broken.resize(m);
  s.lambda.assign(m, 0.0f);
  s.tensionSum.resize(m);
  s.bearing.assign(m, 0.0f);
  s.bearingSum.resize(m);
}

constexpr int kWindow = RopeSettings::kTearWindowSteps;

void ClearWindow(RopeState& s) {
  const size_t cells = s.rest.size() * kWindow;
  s.windowTension.assign(cells, 0.0f);
  s.windowBearing.assign(cells, 0.0f);
  s.windowHead = 0;
}

glm::vec2 PointAlong(const std::vector<glm::vec2>& path, const std::vector<float>& cumulative, float at) {
  if (at <= 0.0f) return path.front();
  for (size_t i = 1; i < path.size(); ++i) {
    if (at <= cumulative[i] || i + 1 == path.size()) {
      float seg = cumulative[i] - cumulative[i - 1];
      float f = seg > 0.0f ? std::clamp((at - cumulative[i - 1]) / seg, 0.0f, 1.0f) : 0.0f;
      return path[i - 1] + (path[i] - path[i - 1]) * f;
    }
  }
  return path.back();
}

}  // namespace

void BuildRope(RopeState& s, const RopeSettings& settings, const std::vector<glm::vec2>& path, float restLength) {
  const float sp = settings.spacing;
  // Full segments, then a cursor of 0.5..1.5 spacing (a lone segment may be shorter).
  int full = static_cast<int>(std::floor(restLength / sp));
  float remainder = restLength - full * sp;
  if (full >= 1 && remainder < 0.5f * sp) {
    --full;
    remainder += sp;
  }
  int segs = full + 1;
  ResizeArrays(s, segs + 1);
  for (int j = 0; j < full; ++j) s.rest[j] = sp;
  s.rest[segs - 1] = remainder;
  s.othersCount = -1;
  std::fill(s.broken.begin(), s.broken.end(), 0);
  BeginStepSums(s);
  ClearWindow(s);

  std::vector<float> cumulative(path.size(), 0.0f);
  for (size_t i = 1; i < path.size(); ++i) cumulative[i] = cumulative[i - 1] + glm::length(path[i] - path[i - 1]);
  float pathLength = cumulative.back();
  float scale = restLength > 0.0f ? pathLength / restLength : 0.0f;
  float along = 0.0f;
  for (int i = 0; i <= segs; ++i) {
    s.x[i] = PointAlong(path, cumulative, along * scale);
    if (i < segs) along += s.rest[i];
  }
  s.prev = s.x;
  std::fill(s.v.begin(), s.v.end(), glm::vec2(0.0f));
  s.particleInverseMass = 1.0f / (settings.massPerUnit * sp);
  std::fill(s.w.begin(), s.w.end(), s.particleInverseMass);
  s.built = true;
  s.torn = false;
}

void ResizeRope(RopeState& s, const RopeSettings& settings, float desired) {
  if (!s.built || s.torn || s.Segments() < 1) return;
  const float sp = settings.spacing;
  int last = s.Segments() - 1;
  // Only growing, shrinking and BuildRope change the segments before the cursor, and the first
  // two change how many there are: their sum stands while the count and the spacing do.
  if (last != s.othersCount || std::bit_cast<uint32_t>(sp) != s.othersSpacing) {
    float others = 0.0f;
    for (int j = 0; j < last; ++j) others += s.rest[j];
    s.othersSum = others;
    s.othersCount = last;
    s.othersSpacing = std::bit_cast<uint32_t>(sp);
  }
  s.rest[last] = desired - s.othersSum;

  // Grow: split the cursor where one spacing of it ends.
  while (s.rest.back() > 1.5f * sp) {
    int n = s.Count();
    int a = n - 2, b = n - 1;
    float cursor = s.rest.back();
    float f = sp / cursor;
    glm::vec2 px = s.x[a] + (s.x[b] - s.x[a]) * f;
    glm::vec2 pp = s.prev[a] + (s.prev[b] - s.prev[a]) * f;
    glm::vec2 pv = s.v[a] + (s.v[b] - s.v[a]) * f;
    s.x.insert(s.x.begin() + b, px);
    s.prev.insert(s.prev.begin() + b, pp);
    s.v.insert(s.v.begin() + b, pv);
    s.w.insert(s.w.begin() + b, s.particleInverseMass);
    s.lraStart.insert(s.lraStart.begin() + b, 0.0f);
    s.lraEnd.insert(s.lraEnd.begin() + b, 0.0f);
    s.rest.back() = sp;
    s.rest.push_back(cursor - sp);
    s.broken.push_back(0);
    s.lambda.push_back(0.0f);
    s.tensionSum.push_back(s.tensionSum.back());
    s.bearing.push_back(0.0f);
    s.bearingSum.push_back(s.bearingSum.back());
    // The new cursor and the segment before it are both made of the old cursor: both get its past.
    for (auto* w : {&s.windowTension, &s.windowBearing}) {
      std::array<float, kWindow> past;
      std::copy(w->end() - kWindow, w->end(), past.begin());
      w->insert(w->end(), past.begin(), past.end());
    }
  }
  // Shrink: fold the segment before the cursor into it.
  while (s.rest.back() < 0.5f * sp && s.Count() > 2) {
    int n = s.Count();
    int drop = n - 2;
    float merged = s.rest[drop - 1] + s.rest[drop];
    s.x.erase(s.x.begin() + drop);
    s.prev.erase(s.prev.begin() + drop);
    s.v.erase(s.v.begin() + drop);
    s.w.erase(s.w.begin() + drop);
    s.lraStart.erase(s.lraStart.begin() + drop);
    s.lraEnd.erase(s.lraEnd.begin() + drop);
    s.rest.pop_back();
    s.broken.pop_back();
    s.lambda.pop_back();
    s.tensionSum.pop_back();
    s.bearing.pop_back();
    s.bearingSum.pop_back();
    for (auto* w : {&s.windowTension, &s.windowBearing}) w->resize(w->size() - kWindow);
    s.rest.back() = merged;
  }
  // A lone segment can be as short as asked; never zero, so directions stay defined.
  s.rest.back() = std::max(s.rest.back(), 1e-4f);
}

void Predict(RopeState& s, glm::vec2 gravity, float h) {
  const int n = s.Count();
  for (int i = 0; i < n; ++i) {
    s.prev[i] = s.x[i];
    s.w[i] = s.particleInverseMass;
  }
  if (s.startAttached && n > 0) s.w[0] = 0.0f;
  if (s.endAttached && n > 0) s.w[n - 1] = 0.0f;
  for (int i = 0; i < n; ++i) {
    if (s.w[i] == 0.0f) continue;
    s.v[i] += gravity * h;
    s.x[i] += s.v[i] * h;
  }
  if (s.startAttached && n > 0) s.x[0] = s.startTarget;
  if (s.endAttached && n > 0) s.x[n - 1] = s.endTarget;
  std::fill(s.lambda.begin(), s.lambda.end(), 0.0f);
  std::fill(s.bearing.begin(), s.bearing.end(), 0.0f);
  std::fill(s.lraStart.begin(), s.lraStart.end(), 0.0f);
  std::fill(s.lraEnd.begin(), s.lraEnd.end(), 0.0f);
  UpdateReach(s);
}

void PrepareStretch(RopeState& s, const RopeSettings& settings, float h) {
  const int m = s.Segments();
  const float alphaPerLength = settings.stretchCompliance / (h * h);
  // The pack follows from the layout UpdateReach saw (rest lengths, breaks, fixed ends), the
  // particles' mass and the compliance: usually as last substep.
  const uint32_t alphaBits = std::bit_cast<uint32_t>(alphaPerLength);
  const uint32_t massBits = std::bit_cast<uint32_t>(s.particleInverseMass);
  if (s.packLayout == s.layoutSerial && s.packAlpha == alphaBits && s.packMass == massBits &&
      s.stretchPack.size() == static_cast<size_t>(m))
    return;
  s.packLayout = s.layoutSerial;
  s.packAlpha = alphaBits;
  s.packMass = massBits;
  s.stretchPack.resize(m);
  for (int j = 0; j < m; ++j) {
    float den = s.w[j] + s.w[j + 1];
    float invDen = s.broken[j] || den == 0.0f ? 0.0f : 1.0f / (den + alphaPerLength * s.rest[j]);
    s.stretchPack[j] = {s.w[j], s.w[j + 1], s.rest[j], invDen};
  }
}

namespace {

// One rope's arrays as the inner loop reads them.
struct StretchView {
  glm::vec2* x;
  const glm::vec4* pack;  // w[j], w[j + 1], rest, inverse denominator
  float* lambda;
  float alphaPerLength;
  bool compliant;
  int m;
};

StretchView ViewOf(RopeState& s, float stretchCompliance, float h) {
  const float alphaPerLength = stretchCompliance / (h * h);
  return {s.x.data(), s.stretchPack.data(), s.lambda.data(), alphaPerLength, alphaPerLength > 0.0f, s.Segments()};
}

inline void ProjectSegment(const StretchView& s, int j) {
  const glm::vec4 seg = s.pack[j];
  const float invDen = seg.w;
  const glm::vec2 d = s.x[j + 1] - s.x[j];
  const float len2 = glm::dot(d, d);
  const float rest = seg.z;
  // A rope pulls but never pushes: slack segments are left alone. Broken or fixed segments have
  // no denominator.
  if (invDen == 0.0f || len2 <= rest * rest) return;
  const float invLen = 1.0f / std::sqrt(len2);
  const float c = len2 * invLen - rest;
  const float dl = s.compliant ? (-c - s.alphaPerLength * rest * s.lambda[j]) * invDen : -c * invDen;
  s.lambda[j] += dl;
  const glm::vec2 n = d * (dl * invLen);
  s.x[j] -= n * seg.x;
  s.x[j + 1] += n * seg.y;
}

// Gauss-Seidel along the rope, as two sweeps at once: from both ends to the middle, or from the
// middle to both ends. A correction travels half the rope in one pass and neither end is
// favoured. Step k solves segment A, then segment B (-1: none); it touches only its own rope, so
// ropes may take their steps interleaved.
inline void SweepSegments(int m, int k, bool outward, int& a, int& b) {
  const int half = m / 2;
  a = b = -1;
  if (k < half) {
    a = outward ? half - 1 - k : k;
    b = outward ? half + (m & 1) + k : m - 1 - k;
  } else if (k == half && (m & 1)) {
    a = half;
  }
}

inline void SweepStep(const StretchView& s, int k, bool outward) {
  int a, b;
  SweepSegments(s.m, k, outward, a, b);
  if (a >= 0) ProjectSegment(s, a);
  if (b >= 0) ProjectSegment(s, b);
}

#if defined(__SSE2__)
constexpr int kLanes = 4;

// One particle of each lane, by component.
struct LaneParticles {
  __m128 x, y;
};

[[gnu::always_inline]] inline LaneParticles LoadParticles(float* const p[kLanes], int offset) {
  __m128 lo = _mm_loadh_pi(_mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(p[0] + offset)),
                           reinterpret_cast<const __m64*>(p[1] + offset));
  __m128 hi = _mm_loadh_pi(_mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(p[2] + offset)),
                           reinterpret_cast<const __m64*>(p[3] + offset));
  return {_mm_shuffle_ps(lo, hi, _MM_SHUFFLE(2, 0, 2, 0)), _mm_shuffle_ps(lo, hi, _MM_SHUFFLE(3, 1, 3, 1))};
}

[[gnu::always_inline]] inline void StoreParticles(float* const p[kLanes], int offset, LaneParticles v) {
  const __m128 lo = _mm_unpacklo_ps(v.x, v.y), hi = _mm_unpackhi_ps(v.x, v.y);
  _mm_storel_pi(reinterpret_cast<__m64*>(p[0] + offset), lo);
  _mm_storeh_pi(reinterpret_cast<__m64*>(p[1] + offset), lo);
  _mm_storel_pi(reinterpret_cast<__m64*>(p[2] + offset), hi);
  _mm_storeh_pi(reinterpret_cast<__m64*>(p[3] + offset), hi);
}

// One sweep of four ropes, a lane each. The particle the sweep moves on to stays in registers
// from one step to the next (up: segment j's second particle is segment j + 1's first), so a step
// waits on its own arithmetic, not on a store and a reload. All lanes move by one segment a step,
// so one offset serves them all.
struct LaneSweep {
  float* x[kLanes] = {};           // the first segment's first particle, as floats
  const float* pack[kLanes] = {};  // its stretch pack
  float* lambda[kLanes] = {};
  int at = 0;  // segments from the first segment
  bool up = true;
  LaneParticles carried{};

  void Advance() { at += up ? 1 : -1; }
  float* X(int r) const { return x[r] + 2 * at; }
};

// One step of a sweep, loaded.
struct LaneStep {
  LaneParticles a, b;
  __m128 w0, w1, rest, invDen;
};

[[gnu::always_inline]] inline LaneStep LoadStep(const LaneSweep& s, bool first) {
  LaneStep t;
  float* const x[kLanes] = {s.X(0), s.X(1), s.X(2), s.X(3)};
  if (first) {
    t.a = LoadParticles(x, 0);
    t.b = LoadParticles(x, 2);
  } else if (s.up) {
    t.a = s.carried;
    t.b = LoadParticles(x, 2);
  } else {
    t.a = LoadParticles(x, 0);
    t.b = s.carried;
  }
  t.w0 = _mm_loadu_ps(s.pack[0] + 4 * s.at);
  t.w1 = _mm_loadu_ps(s.pack[1] + 4 * s.at);
  t.rest = _mm_loadu_ps(s.pack[2] + 4 * s.at);
  t.invDen = _mm_loadu_ps(s.pack[3] + 4 * s.at);
  _MM_TRANSPOSE4_PS(t.w0, t.w1, t.rest, t.invDen);  // rows were lanes
  return t;
}

// ProjectSegment on each lane's segment, with the same operations in the same order lane by
// lane, so each rope's bits are those of the scalar step; then the sweep moves on.
[[gnu::always_inline]] inline void SolveStep(LaneSweep& s, const LaneStep& t, __m128 alpha, __m128 compliant) {
  const __m128 dx = _mm_sub_ps(t.b.x, t.a.x), dy = _mm_sub_ps(t.b.y, t.a.y);
  const __m128 len2 = _mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy));
  // The scalar test's complement, not numbers included: a denominator and longer than rest.
  const __m128 pull =
      _mm_and_ps(_mm_cmpneq_ps(t.invDen, _mm_setzero_ps()), _mm_cmpnle_ps(len2, _mm_mul_ps(t.rest, t.rest)));
  if (_mm_movemask_ps(pull) == 0) {
    s.carried = s.up ? t.b : t.a;
    s.Advance();
    return;
  }
  float* const lambda[kLanes] = {s.lambda[0] + s.at, s.lambda[1] + s.at, s.lambda[2] + s.at, s.lambda[3] + s.at};
  const __m128 lam = _mm_setr_ps(*lambda[0], *lambda[1], *lambda[2], *lambda[3]);
  const __m128 invLen = _mm_div_ps(_mm_set1_ps(1.0f), _mm_sqrt_ps(len2));
  const __m128 c = _mm_sub_ps(_mm_mul_ps(len2, invLen), t.rest);
  const __m128 negC = _mm_xor_ps(c, _mm_set1_ps(-0.0f));
  const __m128 dlCompliant = _mm_mul_ps(_mm_sub_ps(negC, _mm_mul_ps(_mm_mul_ps(alpha, t.rest), lam)), t.invDen);
  const __m128 dlRigid = _mm_mul_ps(negC, t.invDen);
  const __m128 dl = _mm_or_ps(_mm_and_ps(compliant, dlCompliant), _mm_andnot_ps(compliant, dlRigid));
  auto pick = [pull](__m128 changed, __m128 kept) {
    return _mm_or_ps(_mm_and_ps(pull, changed), _mm_andnot_ps(pull, kept));
  };
  alignas(16) float lamOut[kLanes];
  _mm_store_ps(lamOut, pick(_mm_add_ps(lam, dl), lam));
  const __m128 scale = _mm_mul_ps(dl, invLen);
  const __m128 nx = _mm_mul_ps(dx, scale), ny = _mm_mul_ps(dy, scale);
  const LaneParticles na{pick(_mm_sub_ps(t.a.x, _mm_mul_ps(nx, t.w0)), t.a.x),
                         pick(_mm_sub_ps(t.a.y, _mm_mul_ps(ny, t.w0)), t.a.y)};
  const LaneParticles nb{pick(_mm_add_ps(t.b.x, _mm_mul_ps(nx, t.w1)), t.b.x),
                         pick(_mm_add_ps(t.b.y, _mm_mul_ps(ny, t.w1)), t.b.y)};
  float* const x[kLanes] = {s.X(0), s.X(1), s.X(2), s.X(3)};
  StoreParticles(x, 0, na);
  StoreParticles(x, 2, nb);
  for (int r = 0; r < kLanes; ++r) *lambda[r] = lamOut[r];
  s.carried = s.up ? nb : na;
  s.Advance();
}

// One group of four ropes, one lane each. The steps every rope of the group takes with two
// segments go in the lanes; each rope's steps after those (the middle segment of an odd count,
// the rest of a longer rope) follow one rope at a time, still in the rope's own order.
void SolveLanes(const StretchView* views, bool outward) {
  int common = std::numeric_limits<int>::max();
  alignas(16) float alpha[kLanes] = {}, compliant[kLanes] = {};
  for (int r = 0; r < kLanes; ++r) {
    common = std::min(common, views[r].m / 2);
    alpha[r] = views[r].alphaPerLength;
    compliant[r] = views[r].compliant ? std::bit_cast<float>(~0u) : 0.0f;
  }
  const __m128 alphaV = _mm_load_ps(alpha), compliantV = _mm_load_ps(compliant);
  // Inwards: A climbs from the first segment, B comes down from the last. Outwards the other way.
  LaneSweep sa, sb;
  sa.up = !outward;
  sb.up = outward;
  for (int r = 0; r < kLanes && common > 0; ++r) {
    int a = 0, b = 0;
    SweepSegments(views[r].m, 0, outward, a, b);
    for (auto [s, j] : {std::pair<LaneSweep*, int>{&sa, a}, {&sb, b}}) {
      s->x[r] = reinterpret_cast<float*>(views[r].x + j);
      s->pack[r] = &views[r].pack[j].x;
      s->lambda[r] = views[r].lambda + j;
    }
  }
  // The sweeps meet where one's first step starts (outwards) or its last step ends (inwards,
  // an even count) at the other's particle: those steps go one sweep after the other. In between
  // the two sweeps are independent and go together.
  for (int k = 0; k < common; ++k) {
    const bool first = k == 0;
    if ((outward && first) || (!outward && k == common - 1)) {
      LaneStep ta = LoadStep(sa, first);
      SolveStep(sa, ta, alphaV, compliantV);
      LaneStep tb = LoadStep(sb, first);
      SolveStep(sb, tb, alphaV, compliantV);
    } else {
      LaneStep ta = LoadStep(sa, first), tb = LoadStep(sb, first);
      SolveStep(sa, ta, alphaV, compliantV);
      SolveStep(sb, tb, alphaV, compliantV);
    }
  }
  for (int r = 0; r < kLanes; ++r)
    for (int k = common; k < views[r].m / 2 + 1; ++k) SweepStep(views[r], k, outward);
}
#endif

}  // namespace

void SolveStretch(RopeState& s, const RopeSettings& settings, float h, bool outward) {
  const StretchView view = ViewOf(s, settings.stretchCompliance, h);
  const int steps = view.m / 2 + 1;
  for (int k = 0; k < steps; ++k) SweepStep(view, k, outward);
}

void SolveStretch(std::span<const StretchJob> ropes, float h, bool outward) {
  size_t first = 0;
#if defined(__SSE2__)
  for (; first + kLanes <= ropes.size(); first += kLanes) {
    StretchView views[kLanes];
    for (int r = 0; r < kLanes; ++r) views[r] = ViewOf(*ropes[first + r].state, ropes[first + r].stretchCompliance, h);
    SolveLanes(views, outward);
  }
#endif
  // The ropes left over from full groups, side by side: each rope's steps keep their order, and
  // the ropes' chains overlap in the processor.
  constexpr size_t kSideBySide = 4;
  for (; first < ropes.size(); first += kSideBySide) {
    const size_t count = std::min(kSideBySide, ropes.size() - first);
    StretchView views[kSideBySide];
    int steps = 0;
    for (size_t r = 0; r < count; ++r) {
      views[r] = ViewOf(*ropes[first + r].state, ropes[first + r].stretchCompliance, h);
      steps = std::max(steps, views[r].m / 2 + 1);
    }
    for (int k = 0; k < steps; ++k)
      for (size_t r = 0; r < count; ++r) SweepStep(views[r], k, outward);
  }
}

void UpdateReach(RopeState& s) {
  // The reach follows from the rest lengths, the breaks and which ends hang: most substeps those
  // are as they were, and so are the sums.
  auto sameBits = [](const auto& a, const auto& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0);
  };
  if (s.reachKnown && s.reachStartAttached == s.startAttached && s.reachEndAttached == s.endAttached &&
      sameBits(s.reachRest, s.rest) && sameBits(s.reachBroken, s.broken))
    return;
  const int n = s.Count();
  s.startPieceEnd = s.StartPieceEnd();
  s.endPieceBegin = s.EndPieceBegin();
  s.reachStart.assign(n, 0.0f);
  s.reachEnd.assign(n, 0.0f);
  if (s.startAttached) {
    int end = s.startPieceEnd;
    for (int i = 1; i <= end; ++i) s.reachStart[i] = s.reachStart[i - 1] + s.rest[i - 1];
  }
  if (s.endAttached) {
    int begin = s.endPieceBegin;
    for (int i = n - 2; i >= begin; --i) s.reachEnd[i] = s.reachEnd[i + 1] + s.rest[i];
  }
  s.alongStart.resize(n);
  const float total = n > 0 && s.reachStart[n - 1] > 0.0f ? s.reachStart[n - 1] : 1.0f;
  for (int i = 0; i < n; ++i) s.alongStart[i] = s.reachStart[i] / total;
  s.reachKnown = true;
  ++s.layoutSerial;
  s.reachStartAttached = s.startAttached;
  s.reachEndAttached = s.endAttached;
  s.reachRest = s.rest;
  s.reachBroken = s.broken;
}

namespace {

// Pulls each particle first..last back within reach of the anchor, adding the correction to its
// multiplier. Every particle is pulled on its own, so they may go four at a time; the vector
// steps are the scalar ones lane by lane, so the bits are the same either way.
void Tether(RopeState& s, int first, int last, glm::vec2 anchor, const float* reach, float* lambda) {
  glm::vec2* x = s.x.data();
  const float* w = s.w.data();
  int i = first;
#if defined(__SSE2__)
  const __m128 ax = _mm_set1_ps(anchor.x), ay = _mm_set1_ps(anchor.y), zero = _mm_setzero_ps();
  float* const xy = reinterpret_cast<float*>(x);  // x0, y0, x1, y1, ...
  for (; i + 3 <= last; i += 4) {
    float* p = xy + 2 * i;
    const __m128 p01 = _mm_loadu_ps(p), p23 = _mm_loadu_ps(p + 4);
    const __m128 px = _mm_shuffle_ps(p01, p23, _MM_SHUFFLE(2, 0, 2, 0));
    const __m128 py = _mm_shuffle_ps(p01, p23, _MM_SHUFFLE(3, 1, 3, 1));
    const __m128 wi = _mm_loadu_ps(w + i), r = _mm_loadu_ps(reach + i);
    const __m128 dx = _mm_sub_ps(px, ax), dy = _mm_sub_ps(py, ay);
    const __m128 len2 = _mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy));
    // Fixed particles and those within reach (or not numbers, as the scalar test lets through).
    const __m128 pull = _mm_and_ps(_mm_cmpneq_ps(wi, zero), _mm_cmpnle_ps(len2, _mm_mul_ps(r, r)));
    const int mask = _mm_movemask_ps(pull);
    if (mask == 0) continue;
    const __m128 len = _mm_sqrt_ps(len2);
    const __m128 c = _mm_sub_ps(len, r);
    const __m128 k = _mm_div_ps(c, len);
    const __m128 nx = _mm_sub_ps(px, _mm_mul_ps(dx, k)), ny = _mm_sub_ps(py, _mm_mul_ps(dy, k));
    const __m128 qx = _mm_or_ps(_mm_and_ps(pull, nx), _mm_andnot_ps(pull, px));
    const __m128 qy = _mm_or_ps(_mm_and_ps(pull, ny), _mm_andnot_ps(pull, py));
    _mm_storeu_ps(p, _mm_unpacklo_ps(qx, qy));
    _mm_storeu_ps(p + 4, _mm_unpackhi_ps(qx, qy));
    const __m128 l = _mm_loadu_ps(lambda + i);
    const __m128 dl = _mm_add_ps(l, _mm_div_ps(c, wi));
    _mm_storeu_ps(lambda + i, _mm_or_ps(_mm_and_ps(pull, dl), _mm_andnot_ps(pull, l)));
  }
#endif
  for (; i <= last; ++i) {
    if (w[i] == 0.0f) continue;
    glm::vec2 d = x[i] - anchor;
    float len2 = glm::dot(d, d);
    if (len2 <= reach[i] * reach[i]) continue;
    float len = std::sqrt(len2);
    float c = len - reach[i];
    x[i] -= d * (c / len);
    lambda[i] += c / w[i];
  }
}

}  // namespace

void SolveLongRange(RopeState& s) {
  // Long-range attachments (Kim, Chentanez and Müller 2012): a heavy load cannot pull the
  // particles farther from an attached end than the rope between them, whatever the iterations.
  const int n = s.Count();
  if (s.startAttached) Tether(s, 1, s.startPieceEnd, s.x[0], s.reachStart.data(), s.lraStart.data());
  if (s.endAttached) Tether(s, s.endPieceBegin, n - 2, s.x[n - 1], s.reachEnd.data(), s.lraEnd.data());
}

void FinishSubstep(RopeState& s, const RopeSettings& settings, float h) {
  const int n = s.Count();
  const float keep = std::max(0.0f, 1.0f - settings.damping * h);
  glm::vec2* const v = s.v.data();
  const glm::vec2* const x = s.x.data();
  const glm::vec2* const prev = s.prev.data();
  const float perTime = keep / h;
  for (int i = 0; i < n; ++i) v[i] = (x[i] - prev[i]) * perTime;
  if (s.startAttached && s.endAttached && !s.torn && settings.settleDamping > 0.0f && n > 2) {
    // Damp only what the moving ends do not explain: a dragged rope keeps up with its handle,
    // a laid one stops swinging.
    const float settle = std::max(0.0f, 1.0f - settings.settleDamping * h);
    const float* const along = s.alongStart.data();
    const glm::vec2 from = s.startVelocity, change = s.endVelocity - s.startVelocity;
    for (int i = 1; i < n - 1; ++i) {
      glm::vec2 carried = from + change * along[i];
      v[i] = carried + (v[i] - carried) * settle;
    }
  }

  // A segment carries its own pull plus the long-range pulls of the particles beyond it.
  const int m = s.Segments();
  const float toForce = 1.0f / (h * h);
  s.scratchA.resize(n + 1);
  s.scratchB.resize(n + 1);
  float* startBeyond = s.scratchA.data();
  float* endBefore = s.scratchB.data();
  const float* lraStart = s.lraStart.data();
  const float* lraEnd = s.lraEnd.data();
  startBeyond[n] = 0.0f;
  endBefore[0] = 0.0f;
  // Both running sums in one loop, each in its own order, held in registers.
  float beyond = 0.0f, before = 0.0f;
  for (int i = 0; i < n; ++i) {
    beyond = beyond + lraStart[n - 1 - i];
    startBeyond[n - 1 - i] = beyond;
    before = before + lraEnd[i];
    endBefore[i + 1] = before;
  }
  const uint8_t* broken = s.broken.data();
  const float* lambda = s.lambda.data();
  const float* bearing = s.bearing.data();
  float* tensionSum = s.tensionSum.data();
  float* bearingSum = s.bearingSum.data();
  for (int j = 0; j < m; ++j) {
    if (broken[j]) continue;
    float pull = -lambda[j] + startBeyond[j + 1] + endBefore[j + 1];
    tensionSum[j] += pull * toForce;
    bearingSum[j] += bearing[j] * toForce;
  }
}

void BeginStepSums(RopeState& s) {
  std::fill(s.tensionSum.begin(), s.tensionSum.end(), 0.0f);
  std::fill(s.bearingSum.begin(), s.bearingSum.end(), 0.0f);
}

std::vector<float> StepTension(const RopeState& s, int substeps) {
  std::vector<float> t(s.tensionSum.size());
  for (size_t j = 0; j < t.size(); ++j) t[j] = s.broken[j] ? 0.0f : s.tensionSum[j] / static_cast<float>(substeps);
  return t;
}

void RecordStep(RopeState& s, int substeps) {
  const int m = s.Segments();
  const float per = 1.0f / static_cast<float>(std::max(substeps, 1));
  for (int j = 0; j < m; ++j) {
    const size_t at = static_cast<size_t>(j) * kWindow + s.windowHead;
    s.windowTension[at] = s.broken[j] ? 0.0f : s.tensionSum[j] * per;
    s.windowBearing[at] = s.broken[j] ? 0.0f : s.bearingSum[j] * per;
  }
  s.windowHead = (s.windowHead + 1) % kWindow;
}

WindowLoad ReadWindow(const RopeState& s) {
  WindowLoad out;
  int tensest = -1, borne = -1;
  float mostBorne = 0.0f;
  for (int j = 0; j < s.Segments(); ++j) {
    if (s.broken[j]) continue;
    const float* t = &s.windowTension[static_cast<size_t>(j) * kWindow];
    const float* b = &s.windowBearing[static_cast<size_t>(j) * kWindow];
    float tension = 0.0f, bearing = 0.0f;
    for (int k = 0; k < kWindow; ++k) {
      tension += t[k];
      bearing += b[k];
    }
    tension /= kWindow;
    if (tensest < 0 || tension > out.tension) {
      out.tension = tension;
      tensest = j;
    }
    if (bearing > mostBorne) {
      mostBorne = bearing;
      borne = j;
    }
  }
  out.weakest = borne >= 0 ? borne : tensest;
  return out;
}

void BreakSegment(RopeState& s, int j) {
  if (j < 0 || j >= s.Segments()) return;
  s.broken[j] = 1;
  s.torn = true;
  ClearWindow(s);
}

}  // namespace engine::detail
