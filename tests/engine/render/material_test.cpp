// Materials: the lit shading rule, the content's library, and shapes drawn with gradients and
// a turning light.
#include "engine/render/material.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/content_paths.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/render/render_system.h"
#include "engine/render/shape_renderer.h"
#include "render_test_support.h"
#include "tests/support/content_fixture.h"
#include "tests/support/engine_harness.h"

namespace {

using engine::Color;
using engine::Material;
using engine::MaterialLibrary;
using engine::MaterialStyle;

// Lit shading is first compared with numbers worked out by hand, then a material file with good
// and bad entries is loaded, and last a square is drawn and its pixels are read back. The drawing
// tests share a fixture with one camera and one box, so each only sets a material, draws and
// compares points near opposite edges. The light test redraws the same scene after turning first
// the light and then the camera.
TEST(MaterialTest, ShadeLitFollowsTheLightsAngle) {
  const Color base = Color::Rgb(200, 100, 50);
  struct Case {
    const char* what;
    glm::vec3 direction;
    float litRed;     // red channel on the near side
    float shadedRed;  // and on the far side
    // Points against the light's sideways travel, y up; it is zero when the light has no sideways
    // part.
    glm::vec2 towardsLight;
  };
  const float r = 200.0f / 255.0f;
  // Expected brightness is 0.45 + 0.55 * z of the normalised direction, with z below zero counted
  // as zero; the sideways length then adds or removes up to 35 percent. For (0, -2, 2) both parts
  // are 0.7071, so red is 0.839 * 0.784 = 0.658, giving about 0.821 on the near side and 0.495 on
  // the far side.
  const Case cases[] = {
      {"head-on", {0, 0, 1}, r, r, {0, 0}},
      {"from behind", {0, 0, -1}, 0.45f * r, 0.45f * r, {0, 0}},
      {"none", {0, 0, 0}, 0.45f * r, 0.45f * r, {0, 0}},
      {"from the left, grazing", {1, 0, 0}, 0.45f * r * 1.35f, 0.45f * r * 0.65f, {-1, 0}},
      {"from above, not normalised",
       {0, -2, 2},
       (0.45f + 0.55f * 0.7071f) * r * (1 + 0.35f * 0.7071f),
       (0.45f + 0.55f * 0.7071f) * r * (1 - 0.35f * 0.7071f),
       {0, 1}},
  };
  for (const Case& c : cases) {
    const engine::LitShade s = engine::ShadeLit(base, c.direction);
    EXPECT_NEAR(s.lit.r, c.litRed, 1e-4f) << c.what;
    EXPECT_NEAR(s.shaded.r, c.shadedRed, 1e-4f) << c.what;
    EXPECT_NEAR(s.towardsLight.x, c.towardsLight.x, 1e-4f) << c.what;
    EXPECT_NEAR(s.towardsLight.y, c.towardsLight.y, 1e-4f) << c.what;
    EXPECT_EQ(s.lit.a, 1.0f);
  }
}

TEST(MaterialTest, TheLibraryKeepsGoodEntriesAndNamesBadOnes) {
  testing_support::ContentFixture content;
  // Two of the six entries are good. The others lack a name, use an unknown style, have an outline
  // far too wide, or repeat a name already taken.
  content.Write("resources/Materials.json", R"({"materials": [
    {"name": "Pin", "color": "#FF0000", "outlineColor": "#000000", "outlineWidth": 0.1},
    {"name": "Ball", "style": "lit", "gradientColor": "#000000"},
    {"color": "#FFFFFF"},
    {"name": "Odd", "style": "shiny"},
    {"name": "Wide", "outlineWidth": 1e9},
    {"name": "Pin"}
  ]})");
  testing_support::EngineHarness h({content.root()});
  const auto& all = MaterialLibrary::All();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0]->name, "Pin");
  // The width shows that the first Pin was kept, since the later one sets none.
  EXPECT_FLOAT_EQ(all[0]->outlineWidth, 0.1f);
  EXPECT_FALSE(all[0]->gradientColor.has_value());
  EXPECT_EQ(all[1]->style, MaterialStyle::Lit);
  EXPECT_TRUE(all[1]->gradientColor.has_value());
  EXPECT_EQ(MaterialLibrary::Find("Ball"), all[1]);
  EXPECT_EQ(MaterialLibrary::Find("Odd"), nullptr);
  // One error for each refused entry: 6 - 2 = 4.
  EXPECT_EQ(h.log().CountErrors(), 4);
  EXPECT_TRUE(h.log().Contains("shiny", engine::LogLevel::Error));
  EXPECT_TRUE(h.log().Contains("a second material named 'Pin'", engine::LogLevel::Error));
}

// 200 x 120 pixels, ten pixels per unit, world origin at pixel (100, 60).
class MaterialDrawTest : public render_test::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    engine::GameObject* go = engine::GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->GetTransform().SetPosition({0, 0, -10});
    camera_ = go->AddComponent<engine::Camera>();
    // The size is half the view's height, so 12 units fill 120 pixels. The 8 x 8 box therefore
    // covers columns 60 to 140 and rows 20 to 100, which the probes below rely on.
    camera_->SetOrthographicSize(6);
    camera_->SetBackgroundColor(Color::Black());
    engine::GameObject* box = engine::GameObject::Create("Box");
    shape_ = box->AddComponent<engine::ShapeRenderer>();
    shape_->SetKind(engine::ShapeKind::Rect);
    shape_->SetSize({8, 8});
  }
  void Draw() { engine::RenderSystem::DrawFrame(*device_); }
  engine::Camera* camera_ = nullptr;
  engine::ShapeRenderer* shape_ = nullptr;
};

TEST_F(MaterialDrawTest, AGradientShadesFromTopToBottom) {
  auto m = std::make_shared<Material>();
  m->color = Color::Rgb(255, 0, 0);
  m->gradientColor = Color::Rgb(0, 0, 255);
  shape_->SetMaterial(m);
  Draw();
  // Rows 22 and 98 lie just inside the box's edges at 20 and 100, where the colours are almost
  // pure; row 60 is the even mix.
  const Color top = Pixel(100, 22), bottom = Pixel(100, 98), middle = Pixel(100, 60);
  EXPECT_GT(top.r, 0.9f);
  EXPECT_LT(top.b, 0.1f);
  EXPECT_GT(bottom.b, 0.9f);
  EXPECT_TRUE(render_test::Near(middle, Color::Rgb(128, 0, 128), 0.06f)) << testing::PrintToString(middle);
}

TEST_F(MaterialDrawTest, ALitShapeIsBrighterOnTheLightsSideAndTurnsWithIt) {
  auto m = std::make_shared<Material>();
  m->color = Color::Rgb(200, 200, 200);
  m->style = MaterialStyle::Lit;
  shape_->SetMaterial(m);
  engine::GameObject* lightObject = engine::GameObject::Create("Light");
  lightObject->AddComponent<engine::DirectionalLight>();
  // Travelling towards +x (and into the screen): lit from the left.
  lightObject->GetTransform().SetRotation(glm::angleAxis(glm::radians(60.0f), glm::vec3(0, 1, 0)));
  Draw();
  // Both probes are four pixels in from the box's sides. At 60 degrees the shading rule gives
  // about 0.74 at the near edge and 0.40 at the far one, so a margin of 0.2 leaves room for the
  // ramp between them.
  EXPECT_GT(Pixel(64, 60).r, Pixel(136, 60).r + 0.2f);
  // Turned to travel towards -x: lit from the right.
  lightObject->GetTransform().SetRotation(glm::angleAxis(glm::radians(-60.0f), glm::vec3(0, 1, 0)));
  Draw();
  EXPECT_GT(Pixel(136, 60).r, Pixel(64, 60).r + 0.2f);
  // The view turned half round: the light's world side shows on the other side of the screen.
  camera_->GetTransform().SetRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 0, 1)));
  Draw();
  // The light has not moved since the last draw, so only the camera's turn can have swapped the
  // sides.
  EXPECT_GT(Pixel(64, 60).r, Pixel(136, 60).r + 0.2f);
}

}  // namespace
