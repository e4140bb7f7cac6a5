// Position-based rope dynamics: prediction, inextensible segments, long-range limits, resizing.
#include "engine/rope/detail/rope_state.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine::detail {

float RopeState::RestLength() const {
  float sum = 0.0f;
  for (int j = 0; j < segments(); ++j)
    if (!broken[j]) sum += rest[j];
  return sum;
}

float RopeState::CurrentLength() const {
  float sum = 0.0f;
  for (int j = 0; j < segments(); ++j)
    if (!broken[j]) sum += glm::length(x[j + 1] - x[j]);
  return sum;
}

int RopeState::StartPieceEnd() const {
  for (int j = 0; j < segments(); ++j)
    if (broken[j]) return j;
  return count() - 1;
}

int RopeState::EndPieceBegin() const {
  for (int j = segments() - 1; j >= 0; --j)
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
  if (!s.built || s.torn || s.segments() < 1) return;
  const float sp = settings.spacing;
  int last = s.segments() - 1;
  float others = 0.0f;
  for (int j = 0; j < last; ++j) others += s.rest[j];
  s.rest[last] = desired - others;

  // Grow: split the cursor where one spacing of it ends.
  while (s.rest.back() > 1.5f * sp) {
    int n = s.count();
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
  while (s.rest.back() < 0.5f * sp && s.count() > 2) {
    int n = s.count();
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
  const int n = s.count();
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
  const int m = s.segments();
  const float alphaPerLength = settings.stretchCompliance / (h * h);
  s.invDenominator.resize(m);
  for (int j = 0; j < m; ++j) {
    float den = s.w[j] + s.w[j + 1];
    s.invDenominator[j] = s.broken[j] || den == 0.0f ? 0.0f : 1.0f / (den + alphaPerLength * s.rest[j]);
  }
}

namespace {

// One rope's arrays as the inner loop reads them.
struct StretchView {
  glm::vec2* x;
  const float* w;
  const float* rest;
  const float* invDenominator;
  float* lambda;
  float alphaPerLength;
  bool compliant;
  int m;
};

StretchView ViewOf(RopeState& s, float stretchCompliance, float h) {
  const float alphaPerLength = stretchCompliance / (h * h);
  return {s.x.data(), s.w.data(), s.rest.data(), s.invDenominator.data(), s.lambda.data(),
          alphaPerLength, alphaPerLength > 0.0f, s.segments()};
}

inline void ProjectSegment(const StretchView& s, int j) {
  const float invDen = s.invDenominator[j];
  const glm::vec2 d = s.x[j + 1] - s.x[j];
  const float len2 = glm::dot(d, d);
  const float rest = s.rest[j];
  // A rope pulls but never pushes: slack segments are left alone. Broken or fixed segments have
  // no denominator.
  if (invDen == 0.0f || len2 <= rest * rest) return;
  const float invLen = 1.0f / std::sqrt(len2);
  const float c = len2 * invLen - rest;
  const float dl = s.compliant ? (-c - s.alphaPerLength * rest * s.lambda[j]) * invDen : -c * invDen;
  s.lambda[j] += dl;
  const glm::vec2 n = d * (dl * invLen);
  s.x[j] -= n * s.w[j];
  s.x[j + 1] += n * s.w[j + 1];
}

// Gauss-Seidel along the rope, as two sweeps at once: from both ends to the middle, or from the
// middle to both ends. A correction travels half the rope in one pass, neither end is favoured,
// and the two independent chains keep the processor busy while each waits on its square root.
// Step k of rope r touches only rope r, so ropes may take their steps interleaved.
inline void SweepStep(const StretchView& s, int k, bool outward) {
  const int half = s.m / 2;
  if (k < half) {
    ProjectSegment(s, outward ? half - 1 - k : k);
    ProjectSegment(s, outward ? half + (s.m & 1) + k : s.m - 1 - k);
  } else if (k == half && (s.m & 1)) {
    ProjectSegment(s, half);
  }
}

}  // namespace

void SolveStretch(RopeState& s, const RopeSettings& settings, float h, bool outward) {
  const StretchJob job{&s, settings.stretchCompliance};
  SolveStretch(std::span<const StretchJob>(&job, 1), h, outward);
}

void SolveStretch(std::span<const StretchJob> ropes, float h, bool outward) {
  constexpr size_t kSideBySide = 4;
  for (size_t first = 0; first < ropes.size(); first += kSideBySide) {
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
  const int n = s.count();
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
}

void SolveLongRange(RopeState& s) {
  // Long-range attachments (Kim, Chentanez and Müller 2012): a heavy load cannot pull the
  // particles farther from an attached end than the rope between them, whatever the iterations.
  const int n = s.count();
  // Pulls particle i back within reach of the anchor, adding the correction to its multiplier.
  auto tether = [&s](int i, glm::vec2 anchor, float reach, float& lambda) {
    if (s.w[i] == 0.0f) return;
    glm::vec2 d = s.x[i] - anchor;
    float len2 = glm::dot(d, d);
    if (len2 <= reach * reach) return;
    float len = std::sqrt(len2);
    float c = len - reach;
    s.x[i] -= d * (c / len);
    lambda += c / s.w[i];
  };
  if (s.startAttached) {
    glm::vec2 a = s.x[0];
    for (int i = 1; i <= s.startPieceEnd; ++i) tether(i, a, s.reachStart[i], s.lraStart[i]);
  }
  if (s.endAttached) {
    glm::vec2 b = s.x[n - 1];
    for (int i = n - 2; i >= s.endPieceBegin; --i) tether(i, b, s.reachEnd[i], s.lraEnd[i]);
  }
}

void FinishSubstep(RopeState& s, const RopeSettings& settings, float h) {
  const int n = s.count();
  const float keep = std::max(0.0f, 1.0f - settings.damping * h);
  for (int i = 0; i < n; ++i) s.v[i] = (s.x[i] - s.prev[i]) * (keep / h);
  if (s.startAttached && s.endAttached && !s.torn && settings.settleDamping > 0.0f && n > 2) {
    // Damp only what the moving ends do not explain: a dragged rope keeps up with its handle,
    // a laid one stops swinging.
    const float settle = std::max(0.0f, 1.0f - settings.settleDamping * h);
    const float total = s.reachStart[n - 1] > 0.0f ? s.reachStart[n - 1] : 1.0f;
    for (int i = 1; i < n - 1; ++i) {
      glm::vec2 carried = s.startVelocity + (s.endVelocity - s.startVelocity) * (s.reachStart[i] / total);
      s.v[i] = carried + (s.v[i] - carried) * settle;
    }
  }

  // A segment carries its own pull plus the long-range pulls of the particles beyond it.
  const int m = s.segments();
  const float toForce = 1.0f / (h * h);
  auto& startBeyond = s.scratchA;
  auto& endBefore = s.scratchB;
  startBeyond.assign(n + 1, 0.0f);
  endBefore.assign(n + 1, 0.0f);
  for (int i = n - 1; i >= 0; --i) startBeyond[i] = startBeyond[i + 1] + s.lraStart[i];
  for (int i = 0; i < n; ++i) endBefore[i + 1] = endBefore[i] + s.lraEnd[i];
  for (int j = 0; j < m; ++j) {
    if (s.broken[j]) continue;
    float pull = -s.lambda[j] + startBeyond[j + 1] + endBefore[j + 1];
    s.tensionSum[j] += pull * toForce;
    s.bearingSum[j] += s.bearing[j] * toForce;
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
  const int m = s.segments();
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
  for (int j = 0; j < s.segments(); ++j) {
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
  if (j < 0 || j >= s.segments()) return;
  s.broken[j] = 1;
  s.torn = true;
  ClearWindow(s);
}

}  // namespace engine::detail
