// A rope made from template data, the way the game places one under a holder on a pin.
#include "engine/core/template.h"
#include "engine/rope/rope_renderer.h"
#include "rope_scene.h"
#include "tests/support/log_capture.h"
#include <nlohmann/json.hpp>

namespace rope_test {
namespace {

class RopeTemplate : public RopeScene {};

TEST_F(RopeTemplate, TemplateRopeHangsFromThePinAndFollowsItsHandle) {
  testing_support::LogCapture log;
  nlohmann::json root = nlohmann::json::parse(R"({
    "name": "Rope",
    "components": [
      { "type": "Rope", "fields": { "spacing": 0.25, "thickness": 0.1, "slack": 0.05 } },
      { "type": "RopeAttachment", "fields": { "end": "start" } },
      { "type": "RopeAttachment", "fields": { "end": "end", "target": "Handle" } },
      { "type": "RopeRenderer", "fields": { "color": "#E74C3C", "outlineWidth": 0.02 } }
    ],
    "children": [ { "name": "Handle" } ]
  })");
  auto t = Template::FromJson(root, "rope.json");
  GameObject* pin = Pin({1, 2});
  GameObject* holder = GameObject::Create("Holder");
  holder->GetTransform().SetPosition(pin->GetTransform().Position());
  Rope* rope = Instantiate<Rope>(*t, &holder->GetTransform());
  ASSERT_NE(rope, nullptr);
  EXPECT_EQ(log.CountErrors(), 0);
  EXPECT_FLOAT_EQ(rope->Settings().spacing, 0.25f);
  EXPECT_FALSE(rope->IsTearingEnabled());
  rope->StartAttachment()->SetTarget(&pin->GetTransform());
  Transform* handle = rope->EndAttachment()->Target();
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(handle->GetGameObject().Name(), "Handle");

  handle->SetPosition({4, 2, 0});
  Frames(3);
  auto points = rope->PathControlPoints();
  EXPECT_EQ(glm::vec2(points.front()), glm::vec2(1, 2));
  EXPECT_EQ(glm::vec2(points.back()), glm::vec2(4, 2));
  EXPECT_NEAR(rope->RestLength(), 3.0f * 1.05f, 1e-4f);
  EXPECT_NE(rope->GetGameObject().GetComponent<RopeRenderer>(), nullptr);
}

}  // namespace
}  // namespace rope_test
