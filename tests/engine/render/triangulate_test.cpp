// Ear clipping covers concave outlines exactly, in either winding.
#include "engine/render/detail/triangulate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::detail::SignedArea2;
using engine::detail::Triangulate;

struct Outline {
  std::string name;
  std::vector<glm::vec2> points;
};
void PrintTo(const Outline& c, std::ostream* os) { *os << c.name; }

class TriangulateOutlines : public ::testing::TestWithParam<Outline> {};

TEST_P(TriangulateOutlines, TrianglesAddUpToTheArea) {
  for (bool reversed : {false, true}) {
    std::vector<glm::vec2> pts = GetParam().points;
    if (reversed) std::reverse(pts.begin(), pts.end());
    std::vector<int> tris = Triangulate(pts);
    ASSERT_EQ(tris.size(), (pts.size() - 2) * 3);
    float sum = 0;
    for (size_t i = 0; i < tris.size(); i += 3) {
      glm::vec2 tri[3] = {pts[tris[i]], pts[tris[i + 1]], pts[tris[i + 2]]};
      float a = SignedArea2(tri);
      EXPECT_GT(a, 0) << "triangle " << i / 3 << " is flipped or empty";
      sum += a;
    }
    EXPECT_NEAR(sum, std::abs(SignedArea2(pts)), 1e-3f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Outlines, TriangulateOutlines,
    ::testing::Values(
        Outline{"square", {{0, 0}, {4, 0}, {4, 4}, {0, 4}}},
        Outline{"lShape", {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}}},
        Outline{"star",
                {{0, 3},
                 {1, 1},
                 {3, 1},
                 {1.5f, -0.5f},
                 {2.5f, -3},
                 {0, -1.5f},
                 {-2.5f, -3},
                 {-1.5f, -0.5f},
                 {-3, 1},
                 {-1, 1}}},
        Outline{"comb",
                {{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}}),
    [](const auto& info) { return info.param.name; });

TEST(Triangulate, NoAreaGivesNoTriangles) {
  std::vector<glm::vec2> line{{0, 0}, {1, 1}, {2, 2}};
  EXPECT_TRUE(Triangulate(line).empty());
}

}  // namespace
