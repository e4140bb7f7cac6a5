// The render system draws live renderers in order, placed by their transforms, under the main camera.
#include "engine/render/render_system.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <string>

#include "engine/content/addressed_content.h"
#include "engine/core/content_paths.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/image.h"
#include "engine/render/painter.h"
#include "engine/render/shape_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "render_test_support.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::ShapeKind;
using engine::ShapeRenderer;
using render_test::Near;
using render_test::Same;

const Color kRed = Color::Rgb(220, 30, 30);
const Color kBlue = Color::Rgb(30, 60, 220);
const Color kSceneBg = Color::Rgb(240, 240, 240);

// 200 x 120 pixels, zoom 6: ten pixels per unit, world origin at pixel (100, 60).
class RenderSystemTest : public render_test::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    GameObject* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->GetTransform().SetPosition({0, 0, -10});
    camera_ = go->AddComponent<engine::Camera>();
    camera_->SetOrthographicSize(6);
    camera_->SetBackgroundColor(kSceneBg);
  }

  ShapeRenderer* Shape(ShapeKind kind, Color color, glm::vec3 pos = {0, 0, 0}, bool enabled = true) {
    GameObject* go = GameObject::Create("Shape");
    go->GetTransform().SetPosition(pos);
    auto* s = go->AddComponent<ShapeRenderer>();
    s->SetKind(kind);
    s->SetColor(color);
    s->SetSize({4, 4});
    s->SetRadius(1);
    s->SetEnabled(enabled);
    return s;
  }

  void Draw() { engine::RenderSystem::DrawFrame(*device_); }

  engine::Camera* camera_ = nullptr;
};

struct OrderCase {
  std::string name;
  int orderRed, orderBlue;
  float zRed;
  bool blueEnabledFirst;
  bool redWins;
};
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class RenderOrder : public RenderSystemTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(RenderOrder, DecidesWhichColourCoversThePixel) {
  const OrderCase& c = GetParam();
  ShapeRenderer* red = Shape(ShapeKind::Rect, kRed, {0, 0, c.zRed}, false);
  ShapeRenderer* blue = Shape(ShapeKind::Rect, kBlue, {0, 0, 0}, false);
  red->SetSortingOrder(c.orderRed);
  blue->SetSortingOrder(c.orderBlue);
  (c.blueEnabledFirst ? blue : red)->SetEnabled(true);
  (c.blueEnabledFirst ? red : blue)->SetEnabled(true);
  Draw();
  EXPECT_PRED2(Same, Pixel(100, 60), c.redWins ? kRed : kBlue);
  // The loser drawn alone shows: it was hidden by order, not skipped.
  (c.redWins ? red : blue)->SetEnabled(false);
  Draw();
  EXPECT_PRED2(Same, Pixel(100, 60), c.redWins ? kBlue : kRed);
}

INSTANTIATE_TEST_SUITE_P(Cases, RenderOrder,
                         ::testing::Values(OrderCase{"higherOrderOnTop", 1, 0, 0, true, true},
                                           OrderCase{"lowerOrderBelow", -1, 0, 0, false, false},
                                           OrderCase{"tieLaterEnabledOnTop", 0, 0, 0, true, true},
                                           OrderCase{"tieEarlierEnabledBelow", 0, 0, 0, false, false},
                                           OrderCase{"tieNearerOnTop", 0, 0, -1, false, true},
                                           OrderCase{"orderBeatsDepth", 0, 1, -1, false, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(RenderSystemTest, TransformPlacesScalesAndTurnsShapes) {
  ShapeRenderer* circle = Shape(ShapeKind::Circle, kRed, {3, 2, 0});
  circle->GetTransform().SetLocalScale({2, 2, 1});  // radius 2 units = 20 px, centred on pixel (130, 40)
  ShapeRenderer* bar = Shape(ShapeKind::Rect, kBlue, {-5, 0, 0});
  bar->SetSize({4, 1});
  bar->GetTransform().SetLocalEulerAngles({0, 0, 90});  // now 1 wide, 4 tall
  Draw();
  EXPECT_PRED2(Same, Pixel(130, 40), kRed);
  EXPECT_PRED2(Same, Pixel(147, 40), kRed);
  EXPECT_PRED2(Same, Pixel(153, 40), kSceneBg);
  EXPECT_PRED2(Same, Pixel(50, 60 - 17), kBlue);
  EXPECT_PRED2(Same, Pixel(50 + 12, 60), kSceneBg);
}

TEST_F(RenderSystemTest, ZoomChangesTheScale) {
  Shape(ShapeKind::Circle, kRed);
  camera_->SetOrthographicSize(3);  // twenty pixels per unit
  Draw();
  EXPECT_PRED2(Same, Pixel(100 + 17, 60), kRed);
  EXPECT_PRED2(Same, Pixel(100 + 23, 60), kSceneBg);
}

TEST_F(RenderSystemTest, ScreenSpaceOverlayFadesOverTheWorld) {
  ShapeRenderer* world = Shape(ShapeKind::Rect, kRed);
  world->SetSortingOrder(100);
  ShapeRenderer* overlay = Shape(ShapeKind::Rect, Color::Black());
  overlay->SetScreenSpace(true);
  overlay->SetFillScreen(true);
  overlay->SetAlpha(0.5f);
  Draw();
  EXPECT_PRED2(Same, Pixel(100, 60), Lerp(kRed, Color::Black(), 0.5f));
  EXPECT_PRED2(Same, Pixel(2, 2), Lerp(kSceneBg, Color::Black(), 0.5f));
  overlay->SetAlpha(0);
  Draw();
  EXPECT_PRED2(Same, Pixel(100, 60), kRed);
}

TEST_F(RenderSystemTest, ScreenSpaceShapesUseScreenPointsFromTheBottomLeft) {
  ShapeRenderer* dot = Shape(ShapeKind::Circle, kBlue, {20, 30, 0});
  dot->SetScreenSpace(true);
  dot->SetRadius(5);
  Draw();
  // Device rows count from the top: screen y 30 is device row height - 30.
  EXPECT_PRED2(Same, Pixel(20, 120 - 30), kBlue);
  EXPECT_PRED2(Same, Pixel(20, 120 - 38), kSceneBg);
  EXPECT_PRED2(Same, Pixel(20, 30), kSceneBg);
}

TEST_F(RenderSystemTest, WithoutACameraOnlyScreenSpaceIsDrawn) {
  camera_->GetGameObject().SetActive(false);
  Shape(ShapeKind::Rect, kRed);
  ShapeRenderer* ui = Shape(ShapeKind::Rect, kBlue, {10, 10, 0});
  ui->SetScreenSpace(true);
  Draw();
  EXPECT_PRED2(Same, Pixel(100, 60), Color::Black());
  EXPECT_PRED2(Same, Pixel(10, 120 - 10), kBlue);
}

TEST_F(RenderSystemTest, CameraGradientAndOverlayHooks) {
  camera_->SetBackgroundGradient(true, kRed, kBlue);
  int calls = 0;
  int id = engine::RenderSystem::AddOverlayHook([&](engine::RenderDevice& d) {
    ++calls;
    d.GetPainter().FillRect({0, 100, 10, 10}, Color::Black());
  });
  Shape(ShapeKind::Rect, Color::White(), {-10, -6, 0});  // under the hook's square
  Draw();
  EXPECT_PRED2(Same, Pixel(5, 105), Color::Black());
  EXPECT_PRED3(Near, Pixel(150, 0), kRed, 6 / 255.0f);
  EXPECT_PRED3(Near, Pixel(150, 119), kBlue, 6 / 255.0f);
  engine::RenderSystem::RemoveOverlayHook(id);
  Draw();
  EXPECT_EQ(calls, 1);
  EXPECT_PRED2(Same, Pixel(5, 105), Color::White());
}

class SpriteTest : public RenderSystemTest {
 protected:
  void SetUp() override {
    RenderSystemTest::SetUp();
    oldRoot_ = engine::ContentPaths::Root();
    // A folder of its own: test processes run side by side.
    dir_ = tmp_.path() / "content";
    std::filesystem::create_directories(dir_ / "resources");
    engine::ContentPaths::SetRoot(dir_);
    // A 4 x 2 picture: red on the left, blue on the right.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Rect left{0, 0, 2, 2}, right{2, 0, 2, 2};
    SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 220, 30, 30, 255));
    SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 30, 60, 220, 255));
    ASSERT_EQ(IMG_SavePNG(s, (dir_ / "resources" / "halves.png").c_str()), 0);
    SDL_FreeSurface(s);
  }
  void TearDown() override {
    RenderSystemTest::TearDown();
    engine::ContentPaths::SetRoot(oldRoot_);
  }
  testing_support::TempDir tmp_;
  std::filesystem::path oldRoot_, dir_;
};

TEST_F(SpriteTest, DrawsTheTextureSizedAndFlipped) {
  auto* sprite = GameObject::Create("Sprite")->AddComponent<engine::SpriteRenderer>();
  sprite->SetSprite("halves");
  sprite->SetSize({8, 4});  // 80 x 40 px around the centre
  Draw();
  EXPECT_PRED3(Near, Pixel(75, 60), kRed, 10 / 255.0f);
  EXPECT_PRED3(Near, Pixel(125, 60), kBlue, 10 / 255.0f);
  EXPECT_PRED2(Same, Pixel(145, 60), kSceneBg);
  sprite->SetFlipX(true);
  Draw();
  EXPECT_PRED3(Near, Pixel(75, 60), kBlue, 10 / 255.0f);
  // A negative x scale mirrors it back.
  sprite->GetTransform().SetLocalScale({-1, 1, 1});
  Draw();
  EXPECT_PRED3(Near, Pixel(75, 60), kRed, 10 / 255.0f);
}

// Guards against reading the file inside the first draw: the picture is in memory once set.
TEST_F(SpriteTest, AResourceSpriteIsDecodedWhenSetNotWhenDrawn) {
  auto* sprite = GameObject::Create("Sprite")->AddComponent<engine::SpriteRenderer>();
  sprite->SetSprite("halves");
  sprite->SetSize({8, 4});
  EXPECT_TRUE(sprite->IsLoaded());
  std::filesystem::remove(dir_ / "resources" / "halves.png");
  Draw();
  EXPECT_PRED3(Near, Pixel(75, 60), kRed, 10 / 255.0f);
}

TEST_F(SpriteTest, AnAddressedSpriteDrawsFromTheFrameItHasArrived) {
  std::filesystem::create_directories(dir_ / "addressables" / "Pics");
  std::filesystem::copy_file(dir_ / "resources" / "halves.png", dir_ / "addressables" / "Pics" / "halves.png");
  engine::RegisterImageReader();
  engine::Time::BeginFrame(1.0 / 60.0);
  auto* sprite = GameObject::Create("Sprite")->AddComponent<engine::SpriteRenderer>();
  sprite->SetSpriteAddress("Pics/halves");
  sprite->SetSize({8, 4});
  EXPECT_FALSE(sprite->IsLoaded()) << "an addressed load completes on a later frame";
  Draw();
  EXPECT_PRED2(Same, Pixel(75, 60), kSceneBg);
  engine::Time::BeginFrame(1.0 / 60.0);
  engine::AddressedContent::ProcessFrame();
  ASSERT_TRUE(sprite->IsLoaded());
  Draw();
  EXPECT_PRED3(Near, Pixel(75, 60), kRed, 10 / 255.0f);
  EXPECT_PRED3(Near, Pixel(125, 60), kBlue, 10 / 255.0f);
}

}  // namespace
