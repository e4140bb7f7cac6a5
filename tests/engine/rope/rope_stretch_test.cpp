// The stretch pass over many ropes at once moves every rope exactly as the pass over that rope
// alone: same positions and multipliers, bit for bit, whatever the mix of lengths in a group.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/rope/detail/rope_state.h"

namespace {

using engine::RopeSettings;
using engine::detail::RopeState;

struct Made {
  RopeState state;
  float compliance = 0.0f;
};

/// A rope of about length units, pulled and pushed unevenly off its straight line so that some
/// segments are longer than their rest and others slack.
Made MakeRope(float length, int seed, bool startFixed, bool endFixed, float compliance, int brokenAt) {
  RopeSettings settings;
  settings.stretchCompliance = compliance;
  Made m;
  m.compliance = compliance;
  RopeState& s = m.state;
  engine::detail::BuildRope(s, settings, {{0.0f, 0.0f}, {length, 0.3f * seed}}, length);
  unsigned r = 2654435761u * static_cast<unsigned>(seed + 1);
  for (auto& p : s.x) {
    r = r * 1664525u + 1013904223u;
    const float jitter = static_cast<float>(r >> 8) / static_cast<float>(1u << 24) - 0.5f;
    p += glm::vec2(0.07f * jitter, 0.13f * jitter * jitter - 0.02f);
  }
  if (brokenAt >= 0) engine::detail::BreakSegment(s, brokenAt);
  s.startAttached = startFixed;
  s.endAttached = endFixed;
  engine::detail::Predict(s, {0.0f, -9.81f}, 1.0f / 480.0f);
  engine::detail::PrepareStretch(s, settings, 1.0f / 480.0f);
  return m;
}

bool SameBits(const std::vector<glm::vec2>& a, const std::vector<glm::vec2>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(glm::vec2)) == 0;
}

bool SameBits(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

TEST(RopeStretch, ManyRopesAtOnceMoveEachRopeAsAlone) {
  // Taken four at a time: a group of long ropes of even and odd counts that run out at different
  // steps (one stretches, some hang from one end or none), a group with a torn rope, and a group
  // of ropes shorter than a sweep step with a lane left empty.
  struct Spec {
    float length;
    bool startFixed, endFixed;
    float compliance;
    int brokenAt;
  };
  const Spec specs[] = {{9.0f, true, true, 0.0f, -1},   {4.0f, true, true, 1e-4f, -1}, {1.8f, true, false, 0.0f, -1},
                        {1.6f, false, false, 0.0f, -1}, {4.2f, true, true, 0.0f, 7},   {3.2f, false, true, 0.0f, -1},
                        {3.4f, true, true, 0.0f, -1},   {2.4f, true, true, 0.0f, -1},  {0.6f, true, true, 0.0f, -1},
                        {0.4f, true, false, 0.0f, -1},  {0.2f, true, true, 0.0f, -1}};
  std::vector<Made> together, alone;
  for (int i = 0; i < static_cast<int>(std::size(specs)); ++i) {
    const Spec& sp = specs[i];
    together.push_back(MakeRope(sp.length, i, sp.startFixed, sp.endFixed, sp.compliance, sp.brokenAt));
    alone.push_back(MakeRope(sp.length, i, sp.startFixed, sp.endFixed, sp.compliance, sp.brokenAt));
  }
  std::vector<engine::detail::StretchJob> jobs;
  for (Made& m : together) jobs.push_back({&m.state, m.compliance});

  const float h = 1.0f / 480.0f;
  for (int pass = 0; pass < 6; ++pass) {
    const bool outward = (pass & 1) != 0;
    engine::detail::SolveStretch(jobs, h, outward);
    for (Made& m : alone) {
      RopeSettings settings;
      settings.stretchCompliance = m.compliance;
      engine::detail::SolveStretch(m.state, settings, h, outward);
    }
    for (size_t i = 0; i < together.size(); ++i) {
      SCOPED_TRACE("rope " + std::to_string(i) + " of " + std::to_string(together[i].state.Segments()) +
                   " segments, pass " + std::to_string(pass));
      ASSERT_TRUE(SameBits(together[i].state.x, alone[i].state.x));
      ASSERT_TRUE(SameBits(together[i].state.lambda, alone[i].state.lambda));
    }
  }
  // The passes did something: the taut long rope's segments pulled.
  float pulled = 0.0f;
  for (float l : together[0].state.lambda) pulled += l;
  EXPECT_LT(pulled, 0.0f);
}

}  // namespace
