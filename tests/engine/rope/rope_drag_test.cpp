// A rope whose handle is dragged fast: it takes the length the distance needs at once, and
// settles without swinging when the drag stops.
#include "rope_scene.h"

namespace rope_test {
namespace {

class RopeDrag : public RopeScene {
 protected:
  void SetUp() override {
    RopeScene::SetUp();
    pin_ = Pin({0, 0});
    handle_ = GameObject::Create("Handle");
    handle_->GetTransform().SetPosition({0.5f, 0, 0});
    rope_ = MakeRope(&pin_->GetTransform(), &handle_->GetTransform());
    Frames(10);
  }
  /// Moves the handle to `to` in steps of at most maxStep a frame; checks every frame.
  void DragTo(glm::vec2 to, float maxStep) {
    glm::vec2 from(handle_->GetTransform().Position());
    int steps = std::max(1, static_cast<int>(std::ceil(glm::length(to - from) / maxStep)));
    for (int k = 1; k <= steps; ++k) {
      glm::vec2 q = from + (to - from) * (static_cast<float>(k) / steps);
      handle_->GetTransform().SetPosition({q, 0});
      Frame();
      auto pts = rope_->PathControlPoints();
      worstLag_ = std::max(worstLag_, glm::length(glm::vec2(pts.back()) - q));
      float want = std::clamp(glm::length(q) * (1.0f + rope_->Settings().slack), rope_->Settings().minLength,
                              rope_->Settings().maxLength);
      worstRest_ = std::max(worstRest_, std::abs(rope_->RestLength() - want));
      worstStretch_ = std::max(worstStretch_, Stretch(*rope_));
    }
  }

  GameObject* pin_ = nullptr;
  GameObject* handle_ = nullptr;
  Rope* rope_ = nullptr;
  float worstLag_ = 0, worstRest_ = 0, worstStretch_ = 0;
};

TEST_F(RopeDrag, FastDragFollowsWithinTheFrameAndSettles) {
  // Out to 9, round, back through the pin's other side, in and out again: 3 units a frame.
  for (int rep = 0; rep < 2; ++rep) {
    DragTo({9, 0}, 3.0f);
    for (float a = 0.3f; a <= 3.1416f; a += 0.3f) DragTo({9 * std::cos(a), -4.5f * std::sin(a)}, 3.0f);
    DragTo({-0.5f, 0}, 3.0f);
    DragTo({0, -6}, 3.0f);
    DragTo({0, -0.5f}, 3.0f);
  }
  DragTo({6, -3}, 3.0f);
  RecordProperty("worst_lag", std::to_string(worstLag_));
  RecordProperty("worst_stretch_percent", std::to_string(worstStretch_ * 100));
  // The end sits on the handle after each frame's step: no lag beyond the frame.
  EXPECT_LT(worstLag_, 1e-4f);
  EXPECT_LT(worstRest_, 1e-4f);
  EXPECT_LT(worstStretch_, 0.08f);

  // Stopped: the middle comes to rest without swinging through its final place again and again.
  const int mid = rope_->ParticleCount() / 2;
  std::vector<float> ys;
  float speedAfterOne = 0, speedAfterTwo = 0;
  auto last = rope_->PathControlPoints();
  for (int f = 0; f < 180; ++f) {
    Frame();
    auto now = rope_->PathControlPoints();
    ASSERT_EQ(now.size(), last.size());
    float fastest = 0;
    for (size_t i = 0; i < now.size(); ++i) fastest = std::max(fastest, glm::length(now[i] - last[i]) * 60.0f);
    if (f >= 60) speedAfterOne = std::max(speedAfterOne, fastest);
    ys.push_back(now[mid].y);
    last = now;
  }
  int crossings = 0;
  for (size_t i = 1; i < ys.size(); ++i)
    if ((ys[i] - ys.back()) * (ys[i - 1] - ys.back()) < 0 && std::abs(ys[i] - ys.back()) > 0.005f) ++crossings;
  RecordProperty("crossings", std::to_string(crossings));
  RecordProperty("speed_after_1s", std::to_string(speedAfterOne));
  RecordProperty("speed_after_2s", std::to_string(speedAfterTwo));
  EXPECT_LE(crossings, 1);
  EXPECT_LT(speedAfterOne, 1.0f);
  EXPECT_LT(speedAfterTwo, 0.02f);
}

TEST_F(RopeDrag, SlowDragChangesLengthWithoutJitter) {
  // Out and in at 0.05 a frame: no particle may jump while particles are added and removed.
  float worstJump = 0;
  auto last = rope_->PathControlPoints();
  auto track = [&] {
    auto now = rope_->PathControlPoints();
    // Compare the particles both frames share, counted from the pin.
    size_t n = std::min(now.size(), last.size());
    for (size_t i = 0; i + 1 < n; ++i) worstJump = std::max(worstJump, glm::length(now[i] - last[i]));
    last = now;
  };
  for (int f = 0; f < 60; ++f) Frame();
  last = rope_->PathControlPoints();
  int growth = 0;
  for (float d = 0.5f; d < 4.0f; d += 0.05f) {
    int before = rope_->ParticleCount();
    handle_->GetTransform().SetPosition({d, 0, 0});
    Frame();
    growth += rope_->ParticleCount() < before;  // never shrinks while the handle moves away
    track();
  }
  for (float d = 4.0f; d > 0.5f; d -= 0.05f) {
    handle_->GetTransform().SetPosition({d, 0, 0});
    Frame();
    track();
  }
  RecordProperty("worst_jump", std::to_string(worstJump));
  EXPECT_EQ(growth, 0);
  EXPECT_LT(worstJump, 0.08f);
}

}  // namespace
}  // namespace rope_test
