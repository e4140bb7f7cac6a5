// RopeRenderer: the curve lands where the particles are, whatever the rope object's transform.
#include "engine/rope/rope_renderer.h"

#include "engine/render/camera.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"
#include "rope_scene.h"

namespace rope_test {
namespace {

class RopeRendererTest : public RopeScene {};

bool Near(Color a, Color b) {
  return std::abs(a.r - b.r) < 0.1f && std::abs(a.g - b.g) < 0.1f && std::abs(a.b - b.b) < 0.1f;
}

TEST_F(RopeRendererTest, DrawsThePathInWorldSpace) {
  auto device = RenderDevice::CreateHeadless(300, 200);
  ASSERT_TRUE(device);
  GameObject* cam = GameObject::Create("Camera");
  cam->GetTransform().SetPosition({0, 0, -10});
  Camera* camera = cam->AddComponent<Camera>();
  camera->SetOrthographicSize(2.0f);  // 50 pixels per unit
  camera->SetBackgroundColor(Color::Black());
  PhysicsWorld::SetGravity({0, 0});
  GameObject* a = Pin({-2, 0});
  GameObject* b = Pin({2, 0});
  RopeSettings s;
  s.slack = 0.0f;
  Rope* rope = MakeRope(&a->GetTransform(), &b->GetTransform(), s);
  // The rope's object sits elsewhere, as under a rope holder placed on a pin.
  rope->GetTransform().SetPosition({1.5f, 1.0f, 0});
  auto* draw = rope->GetGameObject().AddComponent<RopeRenderer>();
  const Color red = Color::Rgb(255, 0, 0);
  draw->SetColor(red);
  Frame();

  device->BeginFrame();
  RenderSystem::DrawFrame(*device);
  // World (0, 0) is the screen's centre; the stroke is 0.12 * 50 = 6 pixels wide.
  EXPECT_TRUE(Near(device->ReadPixel(150, 100), red));
  EXPECT_TRUE(Near(device->ReadPixel(75, 101), red));
  EXPECT_TRUE(Near(device->ReadPixel(150, 110), Color::Black()));
  EXPECT_TRUE(Near(device->ReadPixel(225, 50), Color::Black()));
  device->EndFrame();
  PhysicsWorld::SetGravity({0, -9.81f});
}

}  // namespace
}  // namespace rope_test
