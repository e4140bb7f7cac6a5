// Filled-image geometry: the share of the rectangle covered and where it starts.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/ui_image.h"

namespace {

using engine::FillMethod;
using engine::FillOrigin;

float Area(const std::vector<glm::vec2>& p) {
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    glm::vec2 u = p[i], v = p[(i + 1) % p.size()];
    a += u.x * v.y - v.x * u.y;
  }
  return a * 0.5f;  // positive for counter-clockwise outlines
}

bool Covers(const std::vector<glm::vec2>& poly, glm::vec2 q) {
  bool in = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    if ((poly[i].y > q.y) != (poly[j].y > q.y) &&
        q.x < (poly[j].x - poly[i].x) * (q.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
      in = !in;
  }
  return in;
}

struct FillCase {
  const char* name;
  FillMethod method;
  FillOrigin origin;
  float amount;
  bool clockwise;
  glm::vec2 inside, outside;  // points relative to the rectangle (0..1)
};
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class FillGeometry : public ::testing::TestWithParam<FillCase> {};

// Radial sweeps run by angle in the rectangle's normalised square; at multiples of an eighth the
// covered share equals the amount on any aspect.
TEST_P(FillGeometry, CoversTheAmountFromTheOrigin) {
  const FillCase& c = GetParam();
  const engine::UiRect r{{100, 50}, {300, 150}};
  auto poly = engine::FilledImageGeometry(r, c.method, c.origin, c.amount, c.clockwise);
  ASSERT_GE(poly.size(), 3u);
  EXPECT_NEAR(Area(poly), r.Width() * r.Height() * c.amount, r.Width() * r.Height() * 0.002f);
  auto at = [&](glm::vec2 f) { return r.min + f * r.Size(); };
  EXPECT_TRUE(Covers(poly, at(c.inside)));
  EXPECT_FALSE(Covers(poly, at(c.outside)));
}

INSTANTIATE_TEST_SUITE_P(
    Fills, FillGeometry,
    ::testing::Values(
        FillCase{
            "horizontalFromLeft", FillMethod::Horizontal, FillOrigin::Left, 0.3f, true, {0.1f, 0.5f}, {0.5f, 0.5f}},
        // A gauge whose fill sits at its right end and shrinks towards it.
        FillCase{
            "horizontalFromRight", FillMethod::Horizontal, FillOrigin::Right, 0.25f, true, {0.9f, 0.5f}, {0.6f, 0.5f}},
        FillCase{
            "verticalFromBottom", FillMethod::Vertical, FillOrigin::Bottom, 0.5f, true, {0.5f, 0.2f}, {0.5f, 0.8f}},
        FillCase{"verticalFromTop", FillMethod::Vertical, FillOrigin::Top, 0.4f, true, {0.5f, 0.9f}, {0.5f, 0.3f}},
        // From the top, clockwise: a quarter covers the top-right quadrant.
        FillCase{"radialQuarterClockwise",
                 FillMethod::Radial360,
                 FillOrigin::Top,
                 0.25f,
                 true,
                 {0.75f, 0.75f},
                 {0.25f, 0.75f}},
        FillCase{"radialQuarterCounter",
                 FillMethod::Radial360,
                 FillOrigin::Top,
                 0.25f,
                 false,
                 {0.25f, 0.75f},
                 {0.75f, 0.75f}},
        FillCase{"radialThreeQuartersFromBottom",
                 FillMethod::Radial360,
                 FillOrigin::Bottom,
                 0.75f,
                 true,
                 {0.25f, 0.25f},
                 {0.75f, 0.25f}},
        FillCase{
            "radialPastACorner", FillMethod::Radial360, FillOrigin::Right, 0.625f, true, {0.8f, 0.3f}, {0.9f, 0.6f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FillGeometryEdges, NothingAtZeroTheWholeRectAtOneAndOutOfRangeIsClamped) {
  const engine::UiRect r{{0, 0}, {10, 10}};
  EXPECT_TRUE(engine::FilledImageGeometry(r, FillMethod::Radial360, FillOrigin::Top, 0).empty());
  EXPECT_TRUE(engine::FilledImageGeometry(r, FillMethod::Horizontal, FillOrigin::Left, -3).empty());
  EXPECT_TRUE(engine::FilledImageGeometry(r, FillMethod::Horizontal, FillOrigin::Left, NAN).empty());
  EXPECT_NEAR(Area(engine::FilledImageGeometry(r, FillMethod::Radial360, FillOrigin::Top, 1)), 100, 1e-3);
  EXPECT_NEAR(Area(engine::FilledImageGeometry(r, FillMethod::Vertical, FillOrigin::Bottom, 7)), 100, 1e-3);
}

}  // namespace
