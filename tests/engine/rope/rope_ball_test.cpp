// The mass-10 ball dropped onto a rope: caught with little stretch, or tearing it when weak.
#include "rope_scene.h"

namespace rope_test {
namespace {

class RopeBall : public RopeScene {
 protected:
  /// A settled rope between pins 4 units apart, with tearing on at multiplier.
  Rope* Span(float multiplier) {
    GameObject* a = Pin({-2, 0});
    GameObject* b = Pin({2, 0});
    Rope* rope = MakeRope(&a->GetTransform(), &b->GetTransform());
    Frames(60);
    rope->SetTearingEnabled(true);
    rope->SetTearResistanceMultiplier(multiplier);
    return rope;
  }
  /// Frame of the first tear after dropping the ball from 2 units, or -1 within 3 s.
  int TearFrame(float multiplier) {
    Rope* rope = Span(multiplier);
    Ball({0, 2.0f});
    for (int f = 0; f < 180; ++f) {
      Frame();
      if (rope->IsTorn()) return f;
    }
    return -1;
  }
};

TEST_F(RopeBall, StrongRopeCatchesBallWithLittleStretch) {
  Rope* rope = Span(1e7f);
  Body* ball = Ball({0, 2.0f});
  int impact = -1;
  float peak = 0.0f, afterOneSecond = 0.0f;
  for (int f = 0; f < 240; ++f) {
    Frame();
    glm::vec3 p = ball->Position();
    ASSERT_TRUE(AllFinite(*rope) && std::isfinite(p.x) && std::isfinite(p.y)) << "frame " << f;
    // Tunnelling: the ball's centre below the rope under it.
    ASSERT_GT(p.y, RopeYAt(*rope, p.x)) << "frame " << f;
    if (impact < 0 && p.y - 0.35f < 0.1f) impact = f;
    if (impact < 0) continue;
    peak = std::max(peak, Stretch(*rope));
    if (f == impact + 60) afterOneSecond = Stretch(*rope);
  }
  ASSERT_GE(impact, 0);
  RecordProperty("peak_stretch_percent", std::to_string(peak * 100));
  RecordProperty("stretch_after_1s_percent", std::to_string(afterOneSecond * 100));
  EXPECT_FALSE(rope->IsTorn());
  EXPECT_LT(peak, 0.05f);
  EXPECT_LT(std::abs(afterOneSecond), 0.01f);
  // Resting: its weight (98) hangs on two halves sloping about 0.23: about 210 each.
  EXPECT_NEAR(rope->MaxTension(), 220.0f, 60.0f);
}

TEST_F(RopeBall, TearFrameIsMonotoneInTheMultiplier) {
  // The multiplier times tearResistance (1) is the tension, in force units, a segment may carry
  // averaged over the tear window. The bare rope carries about 15, the resting ball about 210, and
  // the impact peaks near 10^4 within one fixed step and near 730 over the window.
  const float multipliers[] = {5, 100, 300, 600, 1000, 1e6f};
  std::vector<int> frames;
  for (float m : multipliers) {
    frames.push_back(TearFrame(m));
    SceneManager::Shutdown();
    SceneManager::Init();
  }
  std::string list;
  for (int f : frames) list += std::to_string(f) + " ";
  RecordProperty("tear_frames", list);
  EXPECT_GE(frames.front(), 0) << list;
  EXPECT_EQ(frames.back(), -1) << list;
  for (size_t i = 1; i < frames.size(); ++i) {
    // Once a multiplier holds, every larger one holds; a tear never comes earlier.
    if (frames[i - 1] < 0) {
      EXPECT_EQ(frames[i], -1) << list;
    }
    if (frames[i] >= 0) {
      EXPECT_GE(frames[i], frames[i - 1]) << list;
    }
  }
}

TEST_F(RopeBall, TearEventReportsSegmentAndTension) {
  Rope* rope = Span(400.0f);
  std::vector<RopeTear> tears;
  auto sub = rope->OnTearAsObservable().Subscribe([&](const RopeTear& t) { tears.push_back(t); });
  Body* ball = Ball({0, 2.0f});
  Frames(120);
  sub.Dispose();
  ASSERT_EQ(tears.size(), 1u);
  EXPECT_GT(tears[0].tension, tears[0].threshold);
  EXPECT_FLOAT_EQ(tears[0].threshold, 400.0f);
  EXPECT_EQ(rope->Pieces().size(), 2u);
  // The ball falls through the gap.
  EXPECT_LT(ball->Position().y, -2.0f);
}

TEST_F(RopeBall, TearingOffNeverBreaks) {
  Rope* rope = Span(1.0f);
  rope->SetTearingEnabled(false);
  Ball({0, 2.0f});
  Frames(120);
  EXPECT_FALSE(rope->IsTorn());
  EXPECT_EQ(rope->Pieces().size(), 1u);
}

}  // namespace
}  // namespace rope_test
