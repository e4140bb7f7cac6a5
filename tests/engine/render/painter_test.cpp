// Painter shapes land on the pixels they should and leave the rest alone.
#include "engine/render/painter.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "render_test_support.h"

namespace {

using engine::Color;
using engine::Painter;
using render_test::Near;
using render_test::Same;

const Color kBg = Color::White();
const Color kInk = Color::Rgb(200, 40, 60);

struct ShapeCase {
  std::string name;
  std::function<void(Painter&)> draw;
  std::vector<glm::ivec2> inside;
  std::vector<glm::ivec2> outside;
};
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class PainterTest : public render_test::HeadlessTest {};
class PainterShapes : public render_test::HeadlessTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(PainterShapes, CoversInsideAndNotOutside) {
  Painter& p = device_->GetPainter();
  p.Clear(kBg);
  GetParam().draw(p);
  for (auto q : GetParam().inside) EXPECT_PRED2(Same, Pixel(q.x, q.y), kInk) << "inside " << q.x << "," << q.y;
  for (auto q : GetParam().outside) EXPECT_PRED2(Same, Pixel(q.x, q.y), kBg) << "outside " << q.x << "," << q.y;
}

const glm::vec2 kL[] = {{20, 20}, {100, 20}, {100, 40}, {40, 40}, {40, 100}, {20, 100}};  // an L, concave
const glm::vec2 kZig[] = {{20, 60}, {100, 60}, {100, 90}, {180, 90}};
const glm::vec2 kHexagon[] = {{140, 60}, {120, 95}, {80, 95}, {60, 60}, {80, 25}, {120, 25}};
const glm::vec2 kHugeTriangle[] = {{-1e9f, 100}, {1e9f, 100}, {100, 20}};

INSTANTIATE_TEST_SUITE_P(
    Shapes, PainterShapes,
    ::testing::Values(ShapeCase{"rect",
                                [](Painter& p) {
                                  p.FillRect({10, 10, 50, 30}, kInk);
                                },
                                {{12, 12}, {57, 37}, {35, 25}},
                                {{7, 25}, {63, 25}, {35, 43}, {35, 7}}},
                      ShapeCase{"roundedRect",
                                [](Painter& p) {
                                  p.FillRoundedRect({10, 10, 100, 60}, 20, kInk);
                                },
                                {{60, 40}, {11, 40}, {60, 11}},
                                {{11, 11}, {108, 68}, {112, 40}}},
                      ShapeCase{"circle",
                                [](Painter& p) {
                                  p.FillCircle({100, 60}, 40, kInk);
                                },
                                {{100, 60}, {100, 22}, {138, 60}},
                                {{100, 18}, {143, 60}, {70, 30}}},
                      ShapeCase{"ring",
                                [](Painter& p) {
                                  p.StrokeCircle({100, 60}, 40, 6, kInk);
                                },
                                {{100, 20}, {140, 60}, {60, 60}},
                                {{100, 60}, {100, 30}, {100, 14}}},
                      ShapeCase{"concavePolygon",
                                [](Painter& p) { p.FillPolygon(kL, kInk); },
                                {{30, 90}, {90, 30}, {30, 30}},
                                {{70, 70}, {50, 50}, {110, 30}}},
                      ShapeCase{"convexPolygon",
                                [](Painter& p) { p.FillPolygon(kHexagon, kInk); },
                                {{100, 60}, {62, 60}, {100, 27}},
                                {{56, 60}, {144, 60}, {62, 25}}},
                      // Shapes reaching far past the output fill the part on it (no overflow).
                      ShapeCase{"hugeRect",
                                [](Painter& p) {
                                  p.FillRect({-1e9f, 10, 3e9f, 30}, kInk);
                                },
                                {{0, 25}, {100, 25}, {199, 25}},
                                {{100, 5}, {100, 45}}},
                      ShapeCase{"hugeCircle",
                                [](Painter& p) {
                                  p.FillCircle({100, -1e6f}, 1e6f + 50, kInk);
                                },
                                {{100, 2}, {100, 30}},
                                {{100, 70}, {100, 110}}},
                      ShapeCase{"hugeConvexPolygon",
                                [](Painter& p) { p.FillPolygon(kHugeTriangle, kInk); },
                                {{100, 60}, {2, 99}, {197, 99}},
                                {{100, 10}, {100, 110}}},
                      ShapeCase{
                          "thickPolyline",
                          [](Painter& p) { p.StrokePolyline(kZig, 10, kInk); },
                          {{60, 60}, {100, 75}, {140, 90}, {16, 60}, {102, 58}},
                          {{60, 70}, {60, 50}, {120, 70}, {13, 60}, {16, 55}}}),  // (16, 55) is inside a square cap
    [](const auto& info) { return info.param.name; });

// Guards the pixel snapping of the software renderer: an edge on a pixel boundary stays crisp and
// one through a pixel's middle half-covers it.
TEST_F(PainterTest, EdgeCoverageFollowsSubpixelPosition) {
  Painter& p = device_->GetPainter();
  p.Clear(kBg);
  p.FillRect({10, 10, 20.5f, 20}, kInk);  // left edge on a boundary, right edge through pixel 30
  EXPECT_PRED2(Same, Pixel(9, 20), kBg);
  EXPECT_PRED2(Same, Pixel(10, 20), kInk);
  EXPECT_PRED2(Same, Pixel(29, 20), kInk);
  EXPECT_PRED3(Near, Pixel(30, 20), Lerp(kBg, kInk, 0.5f), 8 / 255.0f);
  EXPECT_PRED2(Same, Pixel(31, 20), kBg);
}

TEST_F(PainterTest, GradientShadesFromTopToBottom) {
  Painter& p = device_->GetPainter();
  const Color top = Color::Rgb(255, 0, 0), bottom = Color::Rgb(0, 0, 255);
  p.FillVerticalGradient({0, 0, kWidth, kHeight}, top, bottom);
  EXPECT_PRED3(Near, Pixel(50, 0), top, 6 / 255.0f);
  EXPECT_PRED3(Near, Pixel(50, kHeight - 1), bottom, 6 / 255.0f);
  EXPECT_PRED3(Near, Pixel(50, kHeight / 2), Lerp(top, bottom, 0.5f), 6 / 255.0f);
}

// Guards the self-overlap fault: segments and round joins overlap, and a translucent line drawn
// straight would be darker where they do.
TEST_F(PainterTest, TranslucentPolylineCoversOverlapsOnce) {
  Painter& p = device_->GetPainter();
  p.Clear(kBg);
  const glm::vec2 back[] = {{20, 60}, {150, 60}, {60, 60.5f}};  // doubles back over itself
  p.StrokePolyline(back, 12, kInk.WithAlpha(0.5f));
  Color single = Pixel(153, 60), doubled = Pixel(100, 60);
  EXPECT_PRED2(Same, single, Lerp(kBg, kInk, 0.5f));
  EXPECT_PRED2(Same, doubled, single);
}

// Guards seams in ropes: densely sampled gentle curves once showed background dots between
// segments once the software renderer rounded their corners to different pixels.
TEST_F(PainterTest, CurvedPolylineHasNoSeams) {
  Painter& p = device_->GetPainter();
  p.Clear(kBg);
  auto y = [](float x) { return 30 + 0.004f * (x - 100) * (x - 100); };
  std::vector<glm::vec2> pts;
  for (float x = 10; x <= 190; x += 2.7f) pts.push_back({x, y(x)});
  p.StrokePolyline(pts, 12, kInk);
  int gaps = 0;
  for (int x = 20; x <= 180; ++x)
    for (int dy : {-3, 0, 3}) gaps += !Same(Pixel(x, static_cast<int>(std::lround(y(x + 0.5f) - 0.5f)) + dy), kInk);
  EXPECT_EQ(gaps, 0);
}

TEST_F(PainterTest, TextDrawsInsideItsMeasuredBox) {
  Painter& p = device_->GetPainter();
  p.Clear(kBg);
  engine::Font font{"DejaVuSans-Bold", 32};
  glm::vec2 size = p.MeasureText("20.0m", font);
  ASSERT_GT(size.x, 40);
  EXPECT_GT(p.MeasureText("20.0m wide", font).x, size.x);
  glm::vec2 center{100, 60};
  p.DrawText("20.0m", font, center, Color::Black(), engine::TextAnchor::MiddleCenter);
  int inkInside = 0, inkOutside = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      bool dark = Pixel(x, y).r < 0.5f;
      bool in = std::abs(x - center.x) <= size.x / 2 + 1 && std::abs(y - center.y) <= size.y / 2 + 1;
      (in ? inkInside : inkOutside) += dark;
    }
  EXPECT_GT(inkInside, 100);
  EXPECT_EQ(inkOutside, 0);
}

TEST_F(PainterTest, JapaneseTextFallsBackToIpaGothic) {
  Painter& p = device_->GetPainter();
  p.Clear(kBg);
  p.DrawText("ログ", engine::Font{"DejaVuSans", 40}, {0, 0}, Color::Black());
  p.DrawText("ログ", engine::Font{"IPAGothic", 40}, {100, 0}, Color::Black());
  int ink = 0, differ = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 100; ++x) {
      ink += Pixel(x, y).r < 0.5f;
      differ += !Same(Pixel(x, y), Pixel(x + 100, y));
    }
  EXPECT_GT(ink, 80);
  EXPECT_EQ(differ, 0);  // DejaVu Sans alone would draw two hollow boxes
}

}  // namespace
