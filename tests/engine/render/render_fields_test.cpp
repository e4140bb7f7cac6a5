// Render components read their fields from scene and template files and reject bad values.
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/render/camera.h"
#include "engine/render/shape_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_renderer.h"
#include "render_test_support.h"
#include "tests/support/log_capture.h"

namespace {

using nlohmann::json;

class RenderFieldsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneManager::Init();
    engine::RegisterRenderComponents();
  }
  void TearDown() override { engine::SceneManager::Shutdown(); }

  engine::GameObject* Make(const std::string& type, json fields) {
    json root = {{"name", "Thing"}, {"components", json::array({{{"type", type}, {"fields", std::move(fields)}}})}};
    auto t = engine::Template::FromJson(std::move(root), "test.json");
    return engine::Instantiate(*t);
  }
};

TEST_F(RenderFieldsTest, ReadsEveryField) {
  auto* go = Make("ShapeRenderer", {{"kind", "polyline"},
                                    {"points", {{0, 0}, {1, 2}}},
                                    {"thickness", 0.25},
                                    {"color", "#FF000080"},
                                    {"sortingOrder", 3},
                                    {"alpha", 0.5},
                                    {"smooth", true},
                                    {"outlineColor", {0, 0, 1, 1}},
                                    {"outlineWidth", 0.05},
                                    {"screenSpace", true}});
  ASSERT_NE(go, nullptr);
  auto* s = go->GetComponent<engine::ShapeRenderer>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Kind(), engine::ShapeKind::Polyline);
  ASSERT_EQ(s->Points().size(), 2u);
  EXPECT_EQ(s->Points()[1], glm::vec2(1, 2));
  EXPECT_FLOAT_EQ(s->Thickness(), 0.25f);
  EXPECT_EQ(s->SortingOrder(), 3);
  EXPECT_FLOAT_EQ(s->EffectiveColor().a, 128 / 255.0f * 0.5f);
  EXPECT_TRUE(s->IsSmooth());
  EXPECT_TRUE(s->IsScreenSpace());
  EXPECT_EQ(s->OutlineColor(), engine::Color::Rgb(0, 0, 255));

  auto* text = Make("TextRenderer",
                    {{"text", "20.0m"}, {"font", "DejaVuSans-Bold"}, {"fontSize", 0.8}, {"alignment", "lowerRight"}})
                   ->GetComponent<engine::TextRenderer>();
  EXPECT_EQ(text->GetText(), "20.0m");
  EXPECT_EQ(text->Alignment(), engine::TextAnchor::LowerRight);

  auto* sprite =
      Make("SpriteRenderer", {{"sprite", "Pin"}, {"size", {1, 2}}, {"flipX", true}, {"region", {0, 0, 8, 8}}})
          ->GetComponent<engine::SpriteRenderer>();
  EXPECT_EQ(sprite->GetSprite(), "Pin");
  EXPECT_TRUE(sprite->FlipX());
  ASSERT_TRUE(sprite->Region());
  EXPECT_FLOAT_EQ(sprite->Region()->w, 8);

  auto* cam = Make("Camera", {{"orthographicSize", 7.5},
                              {"backgroundGradient", true},
                              {"gradientTop", "#FFFFFF"},
                              {"gradientBottom", "#000000"}})
                  ->GetComponent<engine::Camera>();
  EXPECT_FLOAT_EQ(cam->OrthographicSize(), 7.5f);
  EXPECT_TRUE(cam->HasBackgroundGradient());
}

struct BadField {
  std::string type;
  json fields;
  std::string field;  // the name the error must carry
};
void PrintTo(const BadField& c, std::ostream* os) { *os << c.field; }

class RenderBadFields : public RenderFieldsTest, public ::testing::WithParamInterface<BadField> {};

TEST_P(RenderBadFields, RejectNamingTheField) {
  testing_support::LogCapture log;
  EXPECT_EQ(Make(GetParam().type, GetParam().fields), nullptr);
  EXPECT_TRUE(log.Contains("'" + GetParam().field + "'", engine::LogLevel::Error)) << GetParam().fields.dump();
}

INSTANTIATE_TEST_SUITE_P(
    Fields, RenderBadFields,
    ::testing::Values(BadField{"ShapeRenderer", {{"kind", "hexagon"}}, "kind"},
                      BadField{"ShapeRenderer", {{"kind", "circle"}, {"radius", -1}}, "radius"},
                      BadField{"ShapeRenderer", {{"kind", "polygon"}, {"points", {{0, 0}, {1}}}}, "points"},
                      BadField{"ShapeRenderer", {{"kind", "polygon"}, {"points", {{0, 0}, {1, 1}}}}, "points"},
                      BadField{"ShapeRenderer", {{"color", "red"}}, "color"},
                      BadField{"ShapeRenderer", {{"alpha", 2}}, "alpha"},
                      BadField{"ShapeRenderer", {{"radious", 1}}, "radious"},
                      BadField{"TextRenderer", {{"alignment", "centre"}}, "alignment"},
                      BadField{"TextRenderer", {{"fontSize", 0}}, "fontSize"},
                      BadField{"SpriteRenderer", {{"region", {0, 0, 8}}}, "region"},
                      BadField{"Camera", {{"orthographicSize", 0}}, "orthographicSize"}));

}  // namespace
