// The stage camera follows its targets 30 % per frame and zooms the same way.
#include "game/stage/camera_manager.h"

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include <cmath>
#include "stage_env.h"

namespace Vorn::stage_test {
namespace {

// Opens a stage in the lab scene, waits until it is ready and checks how CameraManager drives the
// main camera. One test sets a focus and follows the easing frame by frame; the other compares the
// visible half sizes with the reference view on several screen shapes.
TEST(CameraManagerTest, CoversThirtyPercentOfTheWayEachFrame) {
  testing_support::EngineHarness h;
  RegisterGameComponents();
  StageLab::SetRequestedStage("Stage001");
  ASSERT_TRUE(h.LoadScene("StageLab"));
  ASSERT_TRUE(h.StepUntil([] { return StageEnv::Lab() && StageEnv::Lab()->IsReady(); }, 30));
  auto* cm = engine::FindObjectOfType<CameraManager>();
  ASSERT_NE(cm, nullptr);
  engine::Camera* cam = cm->mainCamera();
  const float x0 = cam->GetTransform().Position().x;
  const float z0 = cam->OrthographicSize();
  // The goal is 10 units to the right and a size smaller by 2. The first frame covers 30 %, 3
  // units and 0.6 of size; the second covers 30 % of the remaining 7, 2.1 more, which makes 5.1.
  cm->SetCameraFocus({x0 + 10.0f, 0.0f, 0.0f}, z0 - 2.0f);
  h.Step();
  EXPECT_NEAR(cam->GetTransform().Position().x - x0, 3.0f, 1e-3f);
  EXPECT_NEAR(cam->OrthographicSize(), z0 - 0.6f, 1e-3f);
  h.Step();
  EXPECT_NEAR(cam->GetTransform().Position().x - x0, 5.1f, 1e-3f);
  // The focus was given with z 0, yet the camera keeps its own distance from the stage.
  EXPECT_NEAR(cam->GetTransform().Position().z, -10.0f, 1e-3f);
  // Still looking along +z at the stage plane.
  EXPECT_NEAR(cam->GetTransform().Forward().z, 1.0f, 1e-4f);
}

// A narrower screen keeps the reference view's width (nothing cropped at the sides); a wider one
// its height.
TEST(CameraManagerTest, FitsTheViewToTheScreensShape) {
  struct Case {
    const char* what;
    glm::ivec2 screen;
  };
  const Case cases[] = {{"reference", {1334, 750}}, {"4:3", {1024, 768}}, {"square", {750, 750}},
                        {"portrait", {750, 1334}}, {"widest phone", {1624, 750}}};
  // The orthographic size is half the view's height, so 12 times the aspect is half its width.
  const float referenceHalfWidth = 12.0f * CameraManager::kReferenceAspect;
  for (const Case& c : cases) {
    testing_support::EngineHarness h;
    RegisterGameComponents();
    StageLab::SetRequestedStage("Stage001");
    ASSERT_TRUE(h.LoadScene("StageLab"));
    engine::Screen::SetSizeForTesting(c.screen.x, c.screen.y);
    ASSERT_TRUE(h.StepUntil([] { return StageEnv::Lab() && StageEnv::Lab()->IsReady(); }, 30));
    h.Step();
    engine::Camera* cam = engine::FindObjectOfType<CameraManager>()->mainCamera();
    const float halfHeight = cam->OrthographicSize();
    const float halfWidth = halfHeight * cam->Aspect();
    EXPECT_GE(halfWidth, referenceHalfWidth - 1e-3f) << c.what << ": cropped at the sides";
    EXPECT_GE(halfHeight, 12.0f - 1e-4f) << c.what << ": cropped at the top and bottom";
    // One axis must match the reference exactly. On the square screen the width does, so the half
    // height grows to the full reference half width.
    EXPECT_TRUE(std::abs(halfWidth - referenceHalfWidth) < 1e-3f || std::abs(halfHeight - 12.0f) < 1e-4f)
        << c.what << ": shows more than it needs on both axes";
  }
  // The size is static and outlives the harness, so it is put back for the tests that follow.
  engine::Screen::SetSizeForTesting(1334, 750);
}

}  // namespace
}  // namespace Vorn::stage_test
