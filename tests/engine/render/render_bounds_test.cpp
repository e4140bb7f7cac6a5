// Text and shapes from outside input stay drawable: unknown fonts, huge sizes, huge texts and
// shapes of very many points.
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/render/camera.h"
#include "engine/render/painter.h"
#include "engine/render/render_system.h"
#include "engine/render/shape_renderer.h"
#include "engine/render/text_renderer.h"
#include "render_test_support.h"
#include "tests/support/log_capture.h"

namespace {

using engine::Color;
using nlohmann::json;

class RenderBoundsTest : public render_test::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->GetTransform().SetPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>()->SetOrthographicSize(5);
  }

  engine::GameObject* Make(const std::string& type, json fields) {
    json root = {{"name", "Thing"}, {"components", json::array({{{"type", type}, {"fields", std::move(fields)}}})}};
    auto t = engine::Template::FromJson(std::move(root), "test.json");
    return engine::Instantiate(*t);
  }

  testing_support::LogCapture log_;
};

// Regression: the fallback font was stored under both names and closed twice at exit.
TEST_F(RenderBoundsTest, AnUnknownFontFallsBackAndClosesOnce) {
  ASSERT_NE(Make("TextRenderer", {{"text", "hello"}, {"font", "NoSuchFont"}, {"fontSize", 1}}), nullptr);
  ASSERT_NE(Make("TextRenderer", {{"text", "again"}, {"font", "DejaVuSans"}, {"fontSize", 1}}), nullptr);
  engine::RenderSystem::DrawFrame(*device_);
  EXPECT_TRUE(log_.Contains("'NoSuchFont' not found", engine::LogLevel::Error));
  device_.reset();  // closes the fonts: under ASan a second close of the same font is a fault
}

TEST_F(RenderBoundsTest, FontNamesThatReachOutOfTheFontsFolderFindNothing) {
  engine::Painter& p = device_->GetPainter();
  EXPECT_GT(p.MeasureText("x", engine::Font{"../../../../usr/share/fonts/truetype/dejavu/DejaVuSans", 20}).x, 0)
      << "falls back to the default font";
  EXPECT_TRUE(log_.Contains("not found", engine::LogLevel::Error));
}

// Regression: fontSize 1e6 made SDL allocate far beyond memory.
TEST_F(RenderBoundsTest, AFontSizeBeyondTheLimitIsAnErrorNamingTheField) {
  for (double size : {1e4, 1e6, 1e30}) {
    SCOPED_TRACE(size);
    log_.Clear();
    EXPECT_EQ(Make("TextRenderer", {{"text", "big"}, {"fontSize", size}}), nullptr);
    EXPECT_TRUE(log_.Contains("field 'fontSize'", engine::LogLevel::Error));
  }
  // A size that is fine in itself but huge on screen is not drawn, and said so once.
  log_.Clear();
  engine::GameObject* go = Make("TextRenderer", {{"text", "big"}, {"fontSize", 2000}});
  ASSERT_NE(go, nullptr);
  engine::RenderSystem::DrawFrame(*device_);
  engine::RenderSystem::DrawFrame(*device_);
  int lines = 0;
  for (const auto& l : log_.lines()) lines += l.text.find("'fontSize'") != std::string::npos;
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(device_->GetPainter().MeasureText("big", engine::Font{"DejaVuSans", 1e6f}), glm::vec2(0, 0));
}

TEST_F(RenderBoundsTest, ALaidOutTextDrawsLikeTheImmediateOne) {
  engine::Painter& p = device_->GetPainter();
  const engine::Font font{"DejaVuSans", 30};
  engine::TextLayout layout = p.LayoutText("Wg\nline two", font);
  ASSERT_TRUE(layout.IsValid());
  EXPECT_EQ(layout.Size(), p.MeasureText("Wg\nline two", font));
  std::vector<Color> immediate, retained;
  p.Clear(Color::White());
  p.DrawText("Wg\nline two", font, {100, 60}, Color::Black(), engine::TextAnchor::MiddleCenter, 20);
  for (int x = 0; x < kWidth; x += 3)
    for (int y = 0; y < kHeight; y += 3) immediate.push_back(Pixel(x, y));
  p.Clear(Color::White());
  p.DrawText(layout, {100, 60}, Color::Black(), engine::TextAnchor::MiddleCenter, 20);
  for (int x = 0; x < kWidth; x += 3)
    for (int y = 0; y < kHeight; y += 3) retained.push_back(Pixel(x, y));
  int dark = 0;
  for (size_t i = 0; i < immediate.size(); ++i) {
    EXPECT_TRUE(render_test::Same(immediate[i], retained[i])) << i;
    dark += immediate[i].r < 0.5f;
  }
  EXPECT_GT(dark, 10) << "the text was drawn at all";
  device_->Resize(kWidth, kHeight);
  EXPECT_FALSE(layout.IsValid()) << "a layout does not outlive its device's caches";
}

// Regression: a huge text was measured and rendered from scratch every frame.
TEST_F(RenderBoundsTest, AHugeTextIsBoundedAndLaidOutOnce) {
  engine::Painter& p = device_->GetPainter();
  const std::string oneLine(4 << 20, 'x');
  glm::vec2 size = p.MeasureText(oneLine, engine::Font{"DejaVuSans", 20});
  EXPECT_GT(size.x, 0);
  EXPECT_LE(size.x, engine::kMaxTextLineWidth + 1) << "a line is cut at the widest texture";
  std::string manyLines;
  for (int i = 0; i < 100000; ++i) manyLines += "row\n";
  EXPECT_LE(p.MeasureText(manyLines, engine::Font{"DejaVuSans", 4}).y, static_cast<float>(engine::kMaxTextLines) * 8)
      << "a block shows its first lines only";

  auto* text = Make("TextRenderer", {{"text", oneLine}, {"fontSize", 0.5}})->GetComponent<engine::TextRenderer>();
  ASSERT_NE(text, nullptr);
  engine::RenderSystem::DrawFrame(*device_);
  EXPECT_GT(text->GetText().size(), 0u);
}

// Regression: a polyline of a million points cost seconds per frame.
TEST_F(RenderBoundsTest, ShapesOfMorePointsThanTheLimitAreAnErrorNamingTheField) {
  for (const char* kind : {"polyline", "polygon"}) {
    SCOPED_TRACE(kind);
    log_.Clear();
    json points = json::array();
    for (size_t i = 0; i <= engine::ShapeRenderer::kMaxPoints; ++i)
      points.push_back({std::cos(i * 0.01), std::sin(i * 0.013)});
    EXPECT_EQ(Make("ShapeRenderer", {{"kind", kind}, {"points", points}}), nullptr);
    EXPECT_TRUE(log_.Contains("field 'points'", engine::LogLevel::Error));
    points.erase(points.begin());
    EXPECT_NE(Make("ShapeRenderer", {{"kind", kind}, {"points", points}}), nullptr) << "the limit itself is fine";
  }
}

TEST_F(RenderBoundsTest, PointsCloserThanHalfAPixelDrawAsOne) {
  // The same line from two points and from ten thousand along it covers the same pixels.
  std::vector<glm::vec2> dense;
  for (int i = 0; i <= 10000; ++i) dense.push_back({-3.0f + 6.0f * static_cast<float>(i) / 10000.0f, 0.0f});
  auto* line = engine::GameObject::Create("Line")->AddComponent<engine::ShapeRenderer>();
  line->SetKind(engine::ShapeKind::Polyline);
  line->SetThickness(0.5f);
  line->SetColor(Color::Black());
  line->SetPoints(dense);
  device_->GetPainter().Clear(Color::White());
  engine::RenderSystem::DrawFrame(*device_);
  std::vector<Color> a;
  for (int x = 0; x < kWidth; x += 2) a.push_back(Pixel(x, kHeight / 2));
  line->SetPoints({dense.front(), dense.back()});
  device_->GetPainter().Clear(Color::White());
  engine::RenderSystem::DrawFrame(*device_);
  for (int x = 0, i = 0; x < kWidth; x += 2, ++i) EXPECT_TRUE(render_test::Same(a[i], Pixel(x, kHeight / 2))) << x;
}

}  // namespace
