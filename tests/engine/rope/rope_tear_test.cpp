// Where and when a rope tears: under its load, not at a pin; for a sustained load, not for a
// landing; and into two pieces that hang from their pins and swing.
#include <optional>

#include "rope_scene.h"

namespace rope_test {
namespace {

// Between the character's load and the resting ball's: a bare 4-unit rope carries about 17, the
// character landing on it from half a unit about 60 over the tear window, the ball about 200.
constexpr float kBetweenCharacterAndBall = 120.0f;
constexpr float kBallRadius = 0.35f;

class RopeTearing : public RopeScene {
 protected:
  /// A settled rope between pins at -half and +half, tearable at multiplier.
  Rope* Span(float half, float multiplier) {
    GameObject* a = Pin({-half, 0});
    GameObject* b = Pin({half, 0});
    Rope* rope = MakeRope(&a->GetTransform(), &b->GetTransform());
    Frames(60);
    rope->SetTearingEnabled(true);
    rope->SetTearResistanceMultiplier(multiplier);
    sub_ = rope->OnTearAsObservable().Subscribe([this, rope](const RopeTear& t) {
      tear_ = t;
      auto pts = rope->PathControlPoints();
      tearX_ = 0.5f * (pts[t.segment].x + pts[t.segment + 1].x);
    });
    return rope;
  }
  void TearDown() override {
    sub_.Dispose();
    RopeScene::TearDown();
  }
  /// The ball let go with its lowest point drop above the rope at x.
  Body* BallAbove(const Rope& rope, float x, float drop) {
    return Ball({x, RopeYAt(rope, x) + kBallRadius + drop}, kBallRadius);
  }
  /// The character let go with its feet drop above the rope at x (capsule half height 0.4).
  Body* CharacterAbove(const Rope& rope, float x, float drop) { return Character({x, RopeYAt(rope, x) + 0.4f + drop}); }

  std::optional<RopeTear> tear_;
  float tearX_ = 0.0f;
  rx::Disposable sub_;
};

struct LoadCase {
  const char* name;
  float x;     // where the ball is let go
  float drop;  // how far above the rope
};

class RopeTearsUnderItsLoad : public RopeTearing, public ::testing::WithParamInterface<LoadCase> {};

// The tension along a taut run is all but even, highest at the pins by the rope's own weight; the
// rope must give where the ball bears on it, so that the ball falls through the gap.
TEST_P(RopeTearsUnderItsLoad, TheBrokenSegmentIsUnderTheBall) {
  Rope* rope = Span(2.0f, kBetweenCharacterAndBall);
  Body* ball = BallAbove(*rope, GetParam().x, GetParam().drop);
  float ballX = 0.0f;
  for (int f = 0; f < 180 && !tear_; ++f) {
    Frame();
    ballX = ball->Position().x;
  }
  ASSERT_TRUE(tear_.has_value()) << "the ball never tore the rope";
  EXPECT_GT(tear_->tension, tear_->threshold);
  EXPECT_NEAR(tearX_, ballX, kBallRadius + rope->Settings().spacing)
      << "segment " << tear_->segment << " of " << rope->ParticleCount() - 1;
}

INSTANTIATE_TEST_SUITE_P(Cases, RopeTearsUnderItsLoad,
                         ::testing::Values(LoadCase{"LoweredAtTheMiddle", 0.0f, 0.05f},
                                           LoadCase{"LoweredLeftOfTheMiddle", -0.9f, 0.05f},
                                           LoadCase{"LoweredRightOfTheMiddle", 1.1f, 0.05f},
                                           LoadCase{"DroppedAtTheMiddle", 0.0f, 2.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LandingCase {
  const char* name;
  float half;  // pins at -half and +half
  bool ball;   // else the character
  float drop;
  bool walk;  // the character then walks across at 1 unit/s
  bool torn;
};

class RopeTearsForLoadsNotLandings : public RopeTearing, public ::testing::WithParamInterface<LandingCase> {};

// An inextensible rope stops a landing body within one fixed step: over that step the character
// landing from half a unit pulls about as hard as the resting ball. The tear window sees the
// landing's impulse spread out and the ball's weight as it is.
TEST_P(RopeTearsForLoadsNotLandings, AtAThresholdBetweenTheCharacterAndTheBall) {
  const LandingCase& c = GetParam();
  Rope* rope = Span(c.half, kBetweenCharacterAndBall);
  float x = c.walk ? 0.6f - c.half : 0.0f;
  Body* body = c.ball ? BallAbove(*rope, x, c.drop) : CharacterAbove(*rope, x, c.drop);
  Frames(60);
  if (c.walk) {
    // As the game walks it: position and move-to set every frame.
    while (body->Position().x < c.half - 0.6f && !rope->IsTorn()) {
      glm::vec3 n = body->Position() + glm::vec3(kFrame, 0, 0);
      body->SetPosition(n);
      body->MovePosition(n);
      Frame();
      ASSERT_GT(body->Position().y, -2.0f) << "fell off at x = " << body->Position().x;
    }
  }
  Frames(60);
  EXPECT_EQ(rope->IsTorn(), c.torn) << "highest tension of the last window " << rope->MaxTension();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RopeTearsForLoadsNotLandings,
    ::testing::Values(LandingCase{"CharacterLandsOnAFourUnitRope", 2.0f, false, 0.5f, false, false},
                      LandingCase{"CharacterLandsOnAnEightUnitRope", 4.0f, false, 0.5f, false, false},
                      LandingCase{"CharacterLandsAndWalksAcross", 2.0f, false, 0.5f, true, false},
                      LandingCase{"BallLoweredOntoAFourUnitRope", 2.0f, true, 0.05f, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RopeTearing, ATornRopeHangsInTwoPiecesThatSwing) {
  Rope* rope = Span(2.0f, kBetweenCharacterAndBall);
  BallAbove(*rope, 0.0f, 0.05f);
  for (int f = 0; f < 180 && !tear_; ++f) Frame();
  ASSERT_TRUE(tear_.has_value());
  const glm::vec2 pins[2] = {{-2, 0}, {2, 0}};
  // The free end of each piece, and whether it has swung through the vertical under its pin.
  auto freeEnd = [&](int piece) {
    auto pieces = rope->Pieces();
    const auto& p = pieces[piece];
    return glm::vec2(piece == 0 ? p.back() : p.front());
  };
  bool swungThrough[2] = {false, false};
  for (int f = 0; f < 600; ++f) {
    Frame();
    auto pieces = rope->Pieces();
    ASSERT_EQ(pieces.size(), 2u);
    ASSERT_TRUE(AllFinite(*rope));
    // Each piece still hangs on its own pin.
    ASSERT_NEAR(pieces[0].front().x, pins[0].x, 1e-4f);
    ASSERT_NEAR(pieces[1].back().x, pins[1].x, 1e-4f);
    if (freeEnd(0).x < pins[0].x) swungThrough[0] = true;
    if (freeEnd(1).x > pins[1].x) swungThrough[1] = true;
  }
  auto pieces = rope->Pieces();
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i == 0 ? "the piece on the left pin" : "the piece on the right pin");
    const float length = static_cast<float>(pieces[i].size() - 1) * rope->Settings().spacing;
    ASSERT_GT(length, 1.0f) << "the rope broke next to a pin";
    EXPECT_TRUE(swungThrough[i]) << "it never swung past the vertical";
    // Ten seconds on it hangs down from its pin, still swinging a little.
    glm::vec2 end = freeEnd(i);
    EXPECT_NEAR(end.x, pins[i].x, 0.3f);
    EXPECT_NEAR(pins[i].y - end.y, length, 0.1f * length);
  }
}

}  // namespace
}  // namespace rope_test
