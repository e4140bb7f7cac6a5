// One-coordinate setters keep the other two.
#include "game/stage/transform_extension.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "tests/support/engine_harness.h"

namespace Vorn {
namespace {

using engine::Transform;

struct SetCase {
  const char* name;
  std::function<void(Transform&, float)> set;
  std::function<glm::vec3(const Transform&)> get;
  int axis;
};

class TransformExtensionTest : public ::testing::TestWithParam<SetCase> {};

TEST_P(TransformExtensionTest, ReplacesOneCoordinate) {
  testing_support::EngineHarness h;
  auto* parent = engine::GameObject::Create("Parent");
  parent->GetTransform().SetPosition({1, 2, 3});
  auto* go = engine::GameObject::Create("Child", &parent->GetTransform());
  Transform& t = go->GetTransform();
  t.SetLocalPosition({4, 5, 6});
  t.SetLocalScale({2, 3, 4});
  t.SetLocalEulerAngles({10, 20, 30});
  const glm::vec3 before = GetParam().get(t);
  GetParam().set(t, 7.0f);
  const glm::vec3 after = GetParam().get(t);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(after[i], i == GetParam().axis ? 7.0f : before[i], 1e-3f) << i;
}

#define CASE(Fn, Get, axis)                                                       \
  SetCase {                                                                       \
#Fn, TransformExtension::Fn, [](const Transform& t) { return t.Get(); }, axis \
  }
INSTANTIATE_TEST_SUITE_P(Setters, TransformExtensionTest,
                         ::testing::Values(CASE(SetPositionX, Position, 0), CASE(SetPositionY, Position, 1),
                                           CASE(SetPositionZ, Position, 2), CASE(SetLocalPositionX, LocalPosition, 0),
                                           CASE(SetLocalPositionZ, LocalPosition, 2),
                                           CASE(SetLocalScaleY, LocalScale, 1),
                                           CASE(SetLocalEulerAnglesZ, LocalEulerAngles, 2),
                                           CASE(SetEulerAnglesY, EulerAngles, 1)),
                         [](const auto& info) { return std::string(info.param.name); });
#undef CASE

TEST(TransformExtensionTest, OppositeDirections) {
  testing_support::EngineHarness h;
  Transform& t = engine::GameObject::Create("T")->GetTransform();
  t.SetEulerAngles({0, 90, 0});
  const glm::vec3 back = TransformExtension::GetBack(t), fwd = t.Forward();
  EXPECT_NEAR(glm::distance(back, -fwd), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(TransformExtension::GetLeft(t), -t.Right()), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(TransformExtension::GetDown(t), -t.Up()), 0.0f, 1e-5f);
}

}  // namespace
}  // namespace Vorn
