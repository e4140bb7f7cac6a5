// The camera maps world points to pixels (y down) and back, at any zoom and screen shape.
#include "engine/render/camera.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "render_test_support.h"

namespace {

using engine::Camera;
using engine::GameObject;

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::SceneManager::Init(); }
  void TearDown() override {
    engine::SceneManager::Shutdown();
    engine::Screen::SetSizeForTesting(1334, 750);
  }
  Camera* MakeCamera(float zoom, glm::vec3 pos = {0, 0, -10}) {
    GameObject* go = GameObject::Create("Camera");
    go->GetTransform().SetPosition(pos);
    auto* cam = go->AddComponent<Camera>();
    cam->SetOrthographicSize(zoom);
    return cam;
  }
};

struct View {
  std::string name;
  int width, height;
  float zoom;
  glm::vec3 cameraPos;
};
void PrintTo(const View& c, std::ostream* os) { *os << c.name; }

class CameraViews : public CameraTest, public ::testing::WithParamInterface<View> {};

TEST_P(CameraViews, WorldToScreenAndBack) {
  const View& v = GetParam();
  engine::Screen::SetSizeForTesting(v.width, v.height);
  Camera* cam = MakeCamera(v.zoom, v.cameraPos);
  const float ppu = v.height / (2 * v.zoom);

  // The point under the camera is the screen centre; one zoom up is the top edge (y up).
  glm::vec3 center = cam->WorldToScreenPoint({v.cameraPos.x, v.cameraPos.y, 0});
  EXPECT_NEAR(center.x, v.width / 2.0f, 1e-3);
  EXPECT_NEAR(center.y, v.height / 2.0f, 1e-3);
  EXPECT_NEAR(center.z, -v.cameraPos.z, 1e-4);
  EXPECT_NEAR(cam->WorldToScreenPoint({v.cameraPos.x, v.cameraPos.y + v.zoom, 0}).y, v.height, 1e-3);

  const glm::vec3 world{v.cameraPos.x + 1.5f, v.cameraPos.y - 2.25f, 0};
  glm::vec3 screen = cam->WorldToScreenPoint(world);
  EXPECT_NEAR(screen.x, v.width / 2.0f + 1.5f * ppu, 1e-2);
  EXPECT_NEAR(screen.y, v.height / 2.0f - 2.25f * ppu, 1e-2);  // below the centre is a smaller y
  glm::vec3 back = cam->ScreenToWorldPoint(screen);
  EXPECT_NEAR(back.x, world.x, 1e-4);
  EXPECT_NEAR(back.y, world.y, 1e-4);
  EXPECT_NEAR(back.z, world.z, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Views, CameraViews,
                         ::testing::Values(View{"reference", 1334, 750, 5, {0, 0, -10}},
                                           View{"zoomedAndMoved", 1334, 750, 10, {3, -2, -10}},
                                           View{"square", 600, 600, 2.5f, {-1, 4, -10}},
                                           View{"portrait", 750, 1334, 7, {0, 1, -6}}),
                         [](const auto& info) { return info.param.name; });

TEST_F(CameraTest, TurnedCameraRoundTrips) {
  engine::Screen::SetSizeForTesting(800, 480);
  Camera* cam = MakeCamera(4, {1, 1, -10});
  cam->GetTransform().LookAt({2, 1.5f, 0});  // slightly off the z axis, as the stage camera may be
  for (glm::vec3 w : {glm::vec3(0, 0, 0), glm::vec3(3, -2, 0), glm::vec3(-4, 2.5f, 1)}) {
    glm::vec3 back = cam->ScreenToWorldPoint(cam->WorldToScreenPoint(w));
    EXPECT_NEAR(glm::distance(back, w), 0, 1e-4);
  }
}

TEST_F(CameraTest, MainPrefersTheTaggedCamera) {
  Camera* first = MakeCamera(5);
  EXPECT_EQ(Camera::Main(), first);
  Camera* tagged = MakeCamera(5);
  tagged->GetGameObject().SetTag("MainCamera");
  // Tagging after enabling still counts: the tag is read when asked.
  EXPECT_EQ(Camera::Main(), tagged);
  tagged->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), first);
  first->GetGameObject().SetActive(false);
  EXPECT_EQ(Camera::Main(), nullptr);
}

}  // namespace
