// The stage camera follows its targets 30 % per frame and zooms the same way.
#include "game/stage/camera_manager.h"

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "stage_env.h"

namespace Vorn::stage_test {
namespace {

TEST(CameraManagerTest, CoversThirtyPercentOfTheWayEachFrame) {
  testing_support::EngineHarness h;
  RegisterGameComponents();
  StageLab::SetRequestedStage("Stage001");
  ASSERT_TRUE(h.LoadScene("StageLab"));
  ASSERT_TRUE(h.StepUntil([] { return StageEnv::Lab() && StageEnv::Lab()->IsReady(); }, 30));
  auto* cm = engine::FindObjectOfType<CameraManager>();
  ASSERT_NE(cm, nullptr);
  engine::Camera* cam = cm->mainCamera();
  const float x0 = cam->transform().position().x;
  const float z0 = cam->orthographicSize();
  cm->SetCameraFocus({x0 + 10.0f, 0.0f, 0.0f}, z0 - 2.0f);
  h.Step();
  EXPECT_NEAR(cam->transform().position().x - x0, 3.0f, 1e-3f);
  EXPECT_NEAR(cam->orthographicSize(), z0 - 0.6f, 1e-3f);
  h.Step();
  EXPECT_NEAR(cam->transform().position().x - x0, 5.1f, 1e-3f);
  EXPECT_NEAR(cam->transform().position().z, -10.0f, 1e-3f);
  // Still looking along +z at the stage plane.
  EXPECT_NEAR(cam->transform().forward().z, 1.0f, 1e-4f);
}

}  // namespace
}  // namespace Vorn::stage_test
