// Impossible rope data is refused naming the field; a lost attachment target freezes the end.
#include <limits>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/template.h"
#include "rope_scene.h"
#include "tests/support/log_capture.h"
#include <nlohmann/json.hpp>

namespace rope_test {
namespace {

class RopeBadInput : public RopeScene {};

struct BadField {
  const char* field;
  nlohmann::json value;
};

TEST_F(RopeBadInput, TemplateWithImpossibleValueIsRefusedNamingTheField) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const BadField cases[] = {
      {"spacing", -0.2},
      {"thickness", 0.0},
      {"massPerUnit", nan},
      {"damping", -1.0},
      {"tearResistance", 0.0},
      {"path", nlohmann::json::array({{0.0, 0.0}, {nan, 1.0}})},
      {"path", nlohmann::json::array({{0.0, 0.0}})},
      // Regression: a tiny spacing made a rope of unbounded segments, each costing every step.
      {"spacing", 1e-30},
      {"spacing", 0.0001},
  };
  for (const BadField& c : cases) {
    testing_support::LogCapture log;
    nlohmann::json root = {{"name", "Rope"}, {"components", {{{"type", "Rope"}, {"fields", {{c.field, c.value}}}}}}};
    auto t = Template::FromJson(root, "rope.json");
    GameObject* go = Instantiate(*t);
    EXPECT_EQ(go, nullptr) << c.field;
    EXPECT_TRUE(log.Contains(std::string("'") + c.field + "'", LogLevel::Error)) << c.field;
  }
}

TEST_F(RopeBadInput, SettingsInCodeAreCheckedToo) {
  GameObject* go = GameObject::Create("Rope");
  Rope* rope = go->AddComponent<Rope>();
  RopeSettings s;
  s.spacing = -1.0f;
  try {
    rope->SetSettings(s);
    FAIL() << "negative spacing was accepted";
  } catch (const ArgumentError& e) {
    EXPECT_EQ(e.ParamName(), "spacing");
  }
  s = RopeSettings{};
  s.minLength = 2.0f;
  s.maxLength = 1.0f;
  EXPECT_THROW(rope->SetSettings(s), ArgumentError);
  EXPECT_THROW(rope->SetTearResistanceMultiplier(-1.0f), ArgumentError);
  EXPECT_THROW(rope->SetPath({{0, 0}, {std::nanf(""), 0}}), ArgumentError);
}

TEST_F(RopeBadInput, DestroyedTargetLeavesTheEndWhereItWas) {
  GameObject* pin = Pin({0, 0});
  GameObject* handle = GameObject::Create("Handle");
  handle->GetTransform().SetPosition({3, -1, 0});
  Rope* rope = MakeRope(&pin->GetTransform(), &handle->GetTransform());
  Frames(30);
  glm::vec3 end = rope->PathControlPoints().back();
  DestroyImmediate(handle);
  Frames(60);
  EXPECT_TRUE(AllFinite(*rope));
  EXPECT_EQ(rope->PathControlPoints().back(), end);
  EXPECT_EQ(rope->EndAttachment()->Target(), nullptr);
}

TEST_F(RopeBadInput, TargetWithoutFinitePositionIsReportedOnceAndIgnored) {
  testing_support::LogCapture log;
  GameObject* pin = Pin({0, 0});
  GameObject* handle = GameObject::Create("Handle");
  handle->GetTransform().SetPosition({2, 0, 0});
  Rope* rope = MakeRope(&pin->GetTransform(), &handle->GetTransform());
  Frames(10);
  glm::vec3 end = rope->PathControlPoints().back();
  handle->GetTransform().SetPosition({std::nanf(""), 0, 0});
  Frames(10);
  EXPECT_TRUE(AllFinite(*rope));
  EXPECT_EQ(rope->PathControlPoints().back(), end);
  EXPECT_EQ(log.CountErrors(), 1);
  EXPECT_TRUE(log.Contains("Handle", LogLevel::Error));
}

}  // namespace
}  // namespace rope_test
