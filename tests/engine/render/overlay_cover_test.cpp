// An overlay hook that covers the whole output hides everything under it: while it says so, the
// renderers, the canvases and the hooks before it are not drawn, and they are again once it stops.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/painter.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "render_test_support.h"

namespace {

using engine::Color;

// Counts its draws: the world under the cover.
class CountingRenderer : public engine::Renderer {
 public:
  void Draw(const engine::DrawContext&) override { ++draws; }
  int draws = 0;
};

class OverlayCover : public render_test::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->GetTransform().SetPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>()->SetBackgroundColor(Color::Rgb(240, 240, 240));
    world_ = engine::GameObject::Create("World")->AddComponent<CountingRenderer>();
    engine::RenderSystem::SetCanvasPass([this](engine::RenderDevice&) { ++canvases_; });
    below_ = engine::RenderSystem::AddOverlayHook([this](engine::RenderDevice&) { ++belowRuns_; }, 0);
    cover_ = engine::RenderSystem::AddOverlayHook(
        [](engine::RenderDevice& d) {
          d.GetPainter().FillRect({0, 0, static_cast<float>(d.Width()), static_cast<float>(d.Height())},
                                  Color::Rgb(20, 90, 140));
        },
        5, [this] { return covering_; });
    above_ = engine::RenderSystem::AddOverlayHook([this](engine::RenderDevice&) { ++aboveRuns_; }, 10);
  }
  void TearDown() override {
    for (int id : {below_, cover_, above_}) engine::RenderSystem::RemoveOverlayHook(id);
    engine::RenderSystem::SetCanvasPass({});
    HeadlessTest::TearDown();
  }
  void Draw() {
    device_->BeginFrame();
    engine::RenderSystem::DrawFrame(*device_);
  }

  CountingRenderer* world_ = nullptr;
  int below_ = 0, cover_ = 0, above_ = 0;
  int canvases_ = 0, belowRuns_ = 0, aboveRuns_ = 0;
  bool covering_ = false;
};

TEST_F(OverlayCover, WhatTheCoverHidesIsDrawnOnlyWhileItIsOff) {
  struct Step {
    bool covering;
    int drawn;  // world draws, canvas passes and runs of the hook below the cover
  };
  int expected = 0;
  for (Step s : {Step{false, 1}, Step{true, 0}, Step{true, 0}, Step{false, 1}}) {
    covering_ = s.covering;
    Draw();
    expected += s.drawn;
    EXPECT_EQ(world_->draws, expected) << "covering " << s.covering;
    EXPECT_EQ(canvases_, expected);
    EXPECT_EQ(belowRuns_, expected);
    EXPECT_PRED2(render_test::Same, Pixel(kWidth / 2, kHeight / 2), Color::Rgb(20, 90, 140));
  }
  // The hook above the cover runs on every frame.
  EXPECT_EQ(aboveRuns_, 4);
}

}  // namespace
