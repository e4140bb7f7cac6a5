// The backdrop kept in the retained layer never shows a stale picture: after any change to what it
// holds, the frame is the same, pixel for pixel, as one drawn from scratch.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/color32.h"
#include "engine/render/directional_light.h"
#include "engine/render/material.h"
#include "engine/render/render_system.h"
#include "engine/render/shape_renderer.h"
#include "render_test_support.h"

namespace {

using engine::Color;
using engine::Color32;
using engine::GameObject;
using engine::ShapeKind;
using engine::ShapeRenderer;

struct Backdrop {
  engine::Camera* camera = nullptr;
  ShapeRenderer* hill = nullptr;
  ShapeRenderer* cloud = nullptr;
  ShapeRenderer* ground = nullptr;
  ShapeRenderer* haze = nullptr;
  ShapeRenderer* mover = nullptr;
  GameObject* light = nullptr;
};

std::shared_ptr<engine::Material> LitMaterial(Color color) {
  auto m = std::make_shared<engine::Material>();
  m->name = "Lit";
  m->color = color;
  m->gradientColor = Color::Rgb(60, 120, 60);
  m->style = engine::MaterialStyle::Lit;
  return m;
}

struct ChangeCase {
  std::string name;
  std::function<void(Backdrop&)> change;
};
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class RetainedLayer : public render_test::HeadlessTest, public ::testing::WithParamInterface<ChangeCase> {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->GetTransform().SetPosition({0, 0, -10});
    b_.camera = cam->AddComponent<engine::Camera>();
    b_.camera->SetOrthographicSize(6);
    b_.camera->SetBackgroundGradient(true, Color::Rgb(126, 200, 240), Color::Rgb(232, 246, 255));
    b_.hill = Shape(ShapeKind::Circle, Color::Rgb(190, 227, 177), {-3, -8}, 1);
    b_.hill->SetRadius(6);
    b_.cloud = Shape(ShapeKind::RoundedRect, Color::Rgb(255, 255, 255, 190), {4, 3}, 0);
    b_.cloud->SetSize({5, 1.4f});
    b_.cloud->SetCornerRadius(0.7f);
    b_.ground = Shape(ShapeKind::Polygon, Color::Rgb(140, 200, 120), {0, -4}, 2);
    b_.ground->SetPoints({{-10, -2}, {-2, -2}, {-2, 1}, {-4, 1.5f}, {-10, 1}});
    b_.ground->SetOutline(Color::Rgb(90, 140, 80), 0.1f);
    b_.ground->SetMaterial(LitMaterial(Color::Rgb(150, 210, 130)));
    b_.light = GameObject::Create("Light");
    b_.light->GetTransform().SetEulerAngles({30, 40, 0});
    b_.light->AddComponent<engine::DirectionalLight>();
    b_.haze = Shape(ShapeKind::Polyline, Color::Rgb(255, 240, 200, 120), {0, 0}, 3);
    b_.haze->SetPoints({{-8, 2}, {-2, -1}, {3, 1}, {8, -2}});
    b_.haze->SetThickness(0.6f);
    b_.mover = Shape(ShapeKind::Circle, Color::Rgb(240, 160, 60), {0, 0}, 5);
    b_.mover->SetRadius(0.5f);
  }

  ShapeRenderer* Shape(ShapeKind kind, Color color, glm::vec2 at, int order) {
    GameObject* go = GameObject::Create("Shape");
    go->GetTransform().SetPosition({at, 0});
    auto* s = go->AddComponent<ShapeRenderer>();
    s->SetKind(kind);
    s->SetColor(color);
    s->SetSortingOrder(order);
    return s;
  }

  // One frame as the game draws it; the moving shape moves every frame, as a character does.
  std::vector<Color32> Frame() {
    glm::vec3 p = b_.mover->GetTransform().Position();
    b_.mover->GetTransform().SetPosition(p + glm::vec3(0.1f, 0.05f, 0));
    device_->BeginFrame();
    engine::RenderSystem::DrawFrame(*device_);
    std::vector<Color32> out;
    EXPECT_TRUE(device_->ReadPixels(0, 0, kWidth, kHeight, out));
    device_->EndFrame();
    return out;
  }
  // The same scene drawn through the camera into a fresh target, where nothing is retained.
  std::vector<Color32> FromScratch() {
    std::vector<Color32> out;
    EXPECT_TRUE(device_->RenderOffscreen(
        kWidth, kHeight, [&] { engine::RenderSystem::DrawCamera(*device_, *b_.camera); }, out));
    return out;
  }
  static int Differing(const std::vector<Color32>& a, const std::vector<Color32>& b) {
    int n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] == b[i] ? 0 : 1;
    return n + static_cast<int>(a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
  }

  Backdrop b_;
};

TEST_P(RetainedLayer, FrameAfterAChangeIsTheFrameFromScratch) {
  for (int i = 0; i < 3; ++i) Frame();  // the backdrop is in the layer by now
  GetParam().change(b_);
  // The frame that sees the change and the one after it (pasted again).
  for (int i = 0; i < 2; ++i) {
    auto frame = Frame();
    EXPECT_EQ(Differing(frame, FromScratch()), 0) << "frame " << i << " after the change";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, RetainedLayer,
    ::testing::Values(
        ChangeCase{"nothing", [](Backdrop&) {}},
        ChangeCase{"colour", [](Backdrop& b) { b.hill->SetColor(Color::Rgb(200, 80, 80)); }},
        ChangeCase{"alpha", [](Backdrop& b) { b.cloud->SetAlpha(0.4f); }},
        ChangeCase{"moved",
                   [](Backdrop& b) {
                     b.ground->GetTransform().SetPosition({1, -3.5f, 0});
                   }},
        ChangeCase{"turned",
                   [](Backdrop& b) {
                     b.cloud->GetTransform().SetEulerAngles({0, 0, 20});
                   }},
        ChangeCase{"points",
                   [](Backdrop& b) {
                     b.haze->SetPoints({{-8, -2}, {0, 2}, {8, -2}});
                   }},
        ChangeCase{"material", [](Backdrop& b) { b.hill->SetMaterial(LitMaterial(Color::Rgb(200, 120, 90))); }},
        ChangeCase{"lightTurned",
                   [](Backdrop& b) {
                     b.light->GetTransform().SetEulerAngles({-20, 60, 0});
                   }},
        ChangeCase{"lightOff",
                   [](Backdrop& b) { b.light->GetComponent<engine::DirectionalLight>()->SetEnabled(false); }},
        ChangeCase{"outline", [](Backdrop& b) { b.ground->SetOutline(Color::Rgb(20, 20, 20), 0.3f); }},
        ChangeCase{"disabled", [](Backdrop& b) { b.hill->SetEnabled(false); }},
        ChangeCase{"sortedAbove", [](Backdrop& b) { b.hill->SetSortingOrder(10); }},
        ChangeCase{"cameraMoved",
                   [](Backdrop& b) {
                     b.camera->GetTransform().SetPosition({1.5f, -0.5f, -10});
                   }},
        ChangeCase{"cameraZoomed", [](Backdrop& b) { b.camera->SetOrthographicSize(4); }},
        ChangeCase{"sky", [](Backdrop& b) { b.camera->SetBackgroundGradient(false, Color(), Color()); }},
        ChangeCase{"added",
                   [](Backdrop&) {
                     GameObject* go = GameObject::Create("Sun");
                     go->GetTransform().SetPosition({-6, 4, 0});
                     auto* s = go->AddComponent<ShapeRenderer>();
                     s->SetKind(ShapeKind::Circle);
                     s->SetColor(Color::Rgb(255, 240, 150));
                   }}),
    [](const auto& info) { return info.param.name; });

TEST_F(RetainedLayer, ResizedOutputIsDrawnAfresh) {
  for (int i = 0; i < 3; ++i) Frame();
  ASSERT_TRUE(device_->Resize(kWidth / 2, kHeight));
  device_->BeginFrame();
  engine::RenderSystem::DrawFrame(*device_);
  std::vector<Color32> frame, scratch;
  ASSERT_TRUE(device_->ReadPixels(0, 0, kWidth / 2, kHeight, frame));
  ASSERT_TRUE(device_->RenderOffscreen(
      kWidth / 2, kHeight, [&] { engine::RenderSystem::DrawCamera(*device_, *b_.camera); }, scratch));
  EXPECT_EQ(Differing(frame, scratch), 0);
}

}  // namespace
