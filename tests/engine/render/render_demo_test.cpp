// Draws a small sample stage and saves it ($VORN_RENDER_DEMO, else <temp>/render_demo.png) so the
// look can be judged by eye; also checks a few of its pixels.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/shape_renderer.h"
#include "engine/render/text_renderer.h"
#include "render_test_support.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::ShapeKind;
using engine::ShapeRenderer;

ShapeRenderer* Shape(ShapeKind kind, glm::vec2 pos, Color color, int order, GameObject* parent = nullptr) {
  GameObject* go = GameObject::Create("Shape", parent ? &parent->GetTransform() : nullptr);
  go->GetTransform().SetLocalPosition({pos, 0});
  auto* s = go->AddComponent<ShapeRenderer>();
  s->SetKind(kind);
  s->SetColor(color);
  s->SetSortingOrder(order);
  return s;
}

engine::TextRenderer* Text(const std::string& text, glm::vec2 pos, float size, Color color, const std::string& font,
                           bool screen, engine::TextAnchor anchor = engine::TextAnchor::MiddleCenter) {
  GameObject* go = GameObject::Create("Text");
  go->GetTransform().SetLocalPosition({pos, 0});
  auto* t = go->AddComponent<engine::TextRenderer>();
  t->SetText(text);
  t->SetFont(font);
  t->SetFontSize(size);
  t->SetColor(color);
  t->SetScreenSpace(screen);
  t->SetAlignment(anchor);
  t->SetSortingOrder(50);
  return t;
}

class RenderDemo : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneManager::Init();
    device_ = engine::RenderDevice::CreateHeadless(1334, 750);
    ASSERT_TRUE(device_);
  }
  void TearDown() override {
    engine::SceneManager::Shutdown();
    device_.reset();
    engine::Screen::SetSizeForTesting(1334, 750);
  }
  std::unique_ptr<engine::RenderDevice> device_;
};

TEST_F(RenderDemo, SampleStage) {
  GameObject* camGo = GameObject::Create("Main Camera");
  camGo->SetTag("MainCamera");
  camGo->GetTransform().SetPosition({0, 0, -10});
  auto* cam = camGo->AddComponent<engine::Camera>();
  cam->SetOrthographicSize(5);
  cam->SetBackgroundGradient(true, Color::Rgb(126, 200, 240), Color::Rgb(232, 246, 255));

  const Color ledge = Color::Rgb(120, 178, 92), ledgeEdge = Color::Rgb(78, 128, 60);
  for (auto [x, w] : {std::pair{-6.9f, 3.4f}, std::pair{6.9f, 3.4f}}) {
    auto* s = Shape(ShapeKind::RoundedRect, {x, -3.6f}, ledge, 0);
    s->SetSize({w, 2.6f});
    s->SetCornerRadius(0.3f);
    s->SetOutline(ledgeEdge, 0.08f);
  }

  // Rope between two pins, sagging like a chain.
  const glm::vec2 a{-3.2f, 1.4f}, b{3.0f, 0.6f};
  std::vector<glm::vec2> rope;
  for (int i = 0; i <= 24; ++i) {
    float t = i / 24.0f;
    rope.push_back(glm::mix(a, b, t) + glm::vec2(0, -1.6f * 4 * t * (1 - t)));
  }
  auto* r = Shape(ShapeKind::Polyline, {0, 0}, Color::Rgb(240, 120, 60), 5);
  r->SetPoints(rope);
  r->SetThickness(0.16f);
  r->SetSmooth(true);
  r->SetOutline(Color::Rgb(170, 70, 30), 0.03f);

  for (glm::vec2 p : {a, b, glm::vec2(0.2f, 3.2f)}) {
    auto* pin = Shape(ShapeKind::Circle, p, Color::Rgb(255, 214, 80), 10);
    pin->SetRadius(0.28f);
    pin->SetOutline(Color::Rgb(200, 140, 30), 0.06f);
    Shape(ShapeKind::Circle, p + glm::vec2(-0.08f, 0.08f), Color(1, 1, 1, 0.7f), 11)->SetRadius(0.08f);
  }

  // The character: a round face with eyes and a smile.
  GameObject* chara = GameObject::Create("Chara");
  chara->GetTransform().SetPosition({-6.2f, -1.6f, 0});
  Shape(ShapeKind::Circle, {0, 0}, Color::Rgb(255, 236, 210), 20, chara)->SetRadius(0.6f);
  for (float ex : {-0.2f, 0.2f})
    Shape(ShapeKind::Circle, {ex, 0.12f}, Color::Rgb(50, 40, 40), 21, chara)->SetRadius(0.07f);
  auto* smile = Shape(ShapeKind::Polyline, {0, 0}, Color::Rgb(50, 40, 40), 21, chara);
  smile->SetPoints({{-0.22f, -0.15f}, {0, -0.28f}, {0.22f, -0.15f}});
  smile->SetSmooth(true);
  smile->SetThickness(0.05f);

  // The partner with a come-here balloon.
  Shape(ShapeKind::Circle, {6.3f, -1.6f}, Color::Rgb(255, 190, 200), 20)->SetRadius(0.6f);
  auto* balloon = Shape(ShapeKind::RoundedRect, {5.6f, 0.3f}, Color::White(), 30);
  balloon->SetSize({1.6f, 0.9f});
  balloon->SetCornerRadius(0.45f);
  balloon->SetOutline(Color::Rgb(180, 180, 190), 0.03f);
  auto* tail = Shape(ShapeKind::Polygon, {5.9f, -0.2f}, Color::White(), 30);
  tail->SetPoints({{-0.15f, 0.1f}, {0.15f, 0.1f}, {0.25f, -0.25f}});
  Text("Come!", {5.6f, 0.3f}, 0.36f, Color::Rgb(230, 80, 110), "DejaVuSans-Bold", false);

  auto* star = Shape(ShapeKind::Polygon, {-1.5f, 3.4f}, Color::Rgb(255, 240, 120), 3);
  std::vector<glm::vec2> pts;
  for (int i = 0; i < 10; ++i) {
    float ang = 3.14159f / 2 + i * 3.14159f / 5;
    pts.push_back((i % 2 ? 0.2f : 0.45f) * glm::vec2(std::cos(ang), std::sin(ang)));
  }
  star->SetPoints(pts);
  star->SetOutline(Color::Rgb(230, 180, 40), 0.03f);
  star->GetTransform().SetLocalEulerAngles({0, 0, 12});

  // The rope gauge, in screen pixels, emptying from right to left.
  auto* frame = Shape(ShapeKind::RoundedRect, {667, 690}, Color::Rgb(255, 255, 255, 230), 100);
  frame->SetScreenSpace(true);
  frame->SetSize({520, 56});
  frame->SetCornerRadius(28);
  frame->SetOutline(Color::Rgb(90, 110, 140), 3);
  auto* fill = Shape(ShapeKind::RoundedRect, {667 - 260 + 8 + 170, 690}, Color::Rgb(90, 200, 120), 101);
  fill->SetScreenSpace(true);
  fill->SetSize({340, 40});
  fill->SetCornerRadius(20);
  Text("20.0m", {667, 690}, 30, Color::Rgb(40, 50, 70), "DejaVuSans-Bold", true)->SetSortingOrder(102);
  Text("STAGE 12", {24, 20}, 28, Color::Rgb(60, 80, 110), "DejaVuSans-Bold", true, engine::TextAnchor::LowerLeft);
  Text("デバッグ: ロープ 3本", {1310, 20}, 20, Color::Rgb(60, 80, 110), "DejaVuSans", true,
       engine::TextAnchor::LowerRight);

  device_->BeginFrame();
  engine::RenderSystem::DrawFrame(*device_);
  const char* env = std::getenv("VORN_RENDER_DEMO");
  std::filesystem::path out = env ? env : (std::filesystem::path(::testing::TempDir()) / "render_demo.png");
  ASSERT_TRUE(device_->SaveScreenshot(out));
  device_->EndFrame();

  // The rope's lowest point (world (-0.1, -0.6)) and a pin centre carry their colours.
  glm::vec3 low = cam->WorldToScreenPoint({glm::mix(a, b, 0.5f) + glm::vec2(0, -1.6f), 0});
  EXPECT_PRED3(render_test::Near, device_->ReadPixel(int(low.x), int(750 - low.y)), Color::Rgb(240, 120, 60), 0.05f);
  glm::vec3 pin = cam->WorldToScreenPoint({b.x + 0.1f, b.y - 0.1f, 0});
  EXPECT_PRED3(render_test::Near, device_->ReadPixel(int(pin.x), int(750 - pin.y)), Color::Rgb(255, 214, 80), 0.05f);
}

}  // namespace
