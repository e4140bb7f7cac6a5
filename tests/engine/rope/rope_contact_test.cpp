// Segment-versus-shape contacts: who touches, which way the rope is pushed and how far.
#include "engine/rope/detail/rope_contact.h"

#include <gtest/gtest.h>

namespace {

using engine::ShapePrimitive;
using engine::detail::FindSegmentContact;
using engine::detail::SegmentContact;

ShapePrimitive Circle(glm::vec2 c, float r) {
  ShapePrimitive p;
  p.kind = ShapePrimitive::Kind::Circle;
  p.a = c;
  p.radius = r;
  return p;
}

ShapePrimitive Capsule(glm::vec2 a, glm::vec2 b, float r) {
  ShapePrimitive p;
  p.kind = ShapePrimitive::Kind::Capsule;
  p.a = a;
  p.b = b;
  p.radius = r;
  return p;
}

ShapePrimitive Square(float half) {
  ShapePrimitive p;
  p.kind = ShapePrimitive::Kind::Polygon;
  p.count = 4;
  p.vertices = {glm::vec2(-half, -half), glm::vec2(half, -half), glm::vec2(half, half), glm::vec2(-half, half)};
  p.normals = {glm::vec2(0, -1), glm::vec2(1, 0), glm::vec2(0, 1), glm::vec2(-1, 0)};
  return p;
}

struct Case {
  const char* what;
  ShapePrimitive shape;
  glm::vec2 a, b;
  bool hit;
  glm::vec2 normal;  // expected push direction when hit
  float depth;
};

TEST(RopeContact, SegmentAgainstShapes) {
  const float r = 0.05f;
  const Case cases[] = {
      {"circle below, touching", Circle({0, -0.5f}, 0.47f), {-1, 0}, {1, 0}, true, {0, 1}, 0.02f},
      {"circle below, apart", Circle({0, -0.5f}, 0.4f), {-1, 0}, {1, 0}, false, {}, 0},
      {"circle past the segment's end", Circle({1.3f, 0}, 0.27f), {-1, 0}, {1, 0}, true, {-1, 0}, 0.02f},
      {"capsule crossing under", Capsule({-0.2f, -0.1f}, {0.2f, -0.1f}, 0.08f), {-1, 0}, {1, 0}, true, {0, 1}, 0.03f},
      {"square face below", Square(0.5f), {-1, 0.53f}, {1, 0.53f}, true, {0, 1}, 0.02f},
      {"square apart", Square(0.5f), {-1, 0.6f}, {1, 0.6f}, false, {}, 0},
      {"square corner under the middle", Square(0.5f), {-0.1f, 0.52f}, {0.1f, 0.52f}, true, {0, 1}, 0.03f},
      // Deep: the segment's core runs inside the square near its top face.
      {"square, core inside", Square(0.5f), {-0.2f, 0.45f}, {0.2f, 0.45f}, true, {0, 1}, 0.10f},
      // A corner poking through the middle of a long segment: pushed across the segment.
      {"corner through the segment", Square(0.5f), {-2, 0.48f}, {2, 0.48f}, true, {0, 1}, 0.07f},
  };
  for (const Case& c : cases) {
    SegmentContact out;
    bool hit = FindSegmentContact(c.shape, c.a, c.b, r, out);
    ASSERT_EQ(hit, c.hit) << c.what;
    if (!hit) continue;
    EXPECT_NEAR(out.normal.x, c.normal.x, 1e-3f) << c.what;
    EXPECT_NEAR(out.normal.y, c.normal.y, 1e-3f) << c.what;
    EXPECT_NEAR(out.depth, c.depth, 1e-4f) << c.what;
    EXPECT_GE(out.t, 0.0f) << c.what;
    EXPECT_LE(out.t, 1.0f) << c.what;
  }
}

TEST(RopeContact, ContactPointIsOnTheShapeAndParameterOnTheClosestPoint) {
  SegmentContact out;
  ASSERT_TRUE(FindSegmentContact(Circle({0.5f, -0.5f}, 0.47f), {-1, 0}, {1, 0}, 0.05f, out));
  EXPECT_NEAR(out.t, 0.75f, 1e-4f);
  EXPECT_NEAR(out.shapePoint.x, 0.5f, 1e-4f);
  EXPECT_NEAR(out.shapePoint.y, -0.03f, 1e-4f);
}

}  // namespace
