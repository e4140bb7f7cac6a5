// UI components read their fields from scene files, and bad values skip the object naming the field.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/template.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_components.h"
#include "tests/support/log_capture.h"

namespace {

using nlohmann::json;

class UiFieldsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneManager::Init();
    engine::RegisterUiComponents();
  }
  void TearDown() override { engine::SceneManager::Shutdown(); }

  static engine::GameObject* Make(json components) {
    json root = {{"name", "Thing"}, {"components", std::move(components)}};
    auto t = engine::Template::FromJson(std::move(root), "ui.json");
    return engine::Instantiate(*t);
  }
};

TEST_F(UiFieldsTest, ReadsEveryField) {
  auto* go = Make(json::array(
      {{{"type", "RectTransform"},
        {"fields",
         {{"anchorMin", {0, 0.5}},
          {"anchorMax", {1, 0.5}},
          {"pivot", {0.5, 1}},
          {"anchoredPosition", {4, -8}},
          {"sizeDelta", {-20, 90}},
          {"localScale", {1.5, 1.5}}}}},
       {{"type", "Image"},
        {"fields",
         {{"color", "#FF8000"},
          {"raycastTarget", false},
          {"cornerRadius", 12},
          {"type", "filled"},
          {"fillMethod", "radial360"},
          {"fillOrigin", "top"},
          {"fillAmount", 0.25},
          {"fillClockwise", false}}}},
       {{"type", "Slider"}, {"fields", {{"minValue", 1}, {"maxValue", 5}, {"wholeNumbers", true}, {"value", 3}}}}}));
  ASSERT_NE(go, nullptr);
  auto* rt = go->GetComponent<engine::RectTransform>();
  EXPECT_EQ(rt->AnchorMin(), glm::vec2(0, 0.5f));
  EXPECT_EQ(rt->Pivot(), glm::vec2(0.5f, 1));
  EXPECT_EQ(rt->SizeDelta(), glm::vec2(-20, 90));
  EXPECT_EQ(rt->LocalScale(), glm::vec2(1.5f));
  auto* image = go->GetComponent<engine::UiImage>();
  EXPECT_EQ(image->GetColor(), engine::Color::Rgb(255, 128, 0));
  EXPECT_FALSE(image->IsRaycastTarget());
  EXPECT_EQ(image->Type(), engine::ImageType::Filled);
  EXPECT_EQ(image->GetFillMethod(), engine::FillMethod::Radial360);
  EXPECT_EQ(image->GetFillOrigin(), engine::FillOrigin::Top);
  EXPECT_FLOAT_EQ(image->FillAmount(), 0.25f);
  EXPECT_FALSE(image->FillsClockwise());
  auto* slider = go->GetComponent<engine::Slider>();
  EXPECT_EQ(slider->Value(), 3);
  EXPECT_EQ(slider->MaxValue(), 5);
}

struct BadField {
  std::string type;
  json fields;
  std::string field;  // the name the error must carry
};
void PrintTo(const BadField& c, std::ostream* os) { *os << c.type << "." << c.field << " " << c.fields.dump(); }

class UiBadFields : public UiFieldsTest, public ::testing::WithParamInterface<BadField> {};

TEST_P(UiBadFields, SkipTheObjectNamingTheField) {
  testing_support::LogCapture log;
  EXPECT_EQ(Make(json::array({{{"type", GetParam().type}, {"fields", GetParam().fields}}})), nullptr);
  EXPECT_TRUE(log.Contains("'" + GetParam().field + "'", engine::LogLevel::Error)) << GetParam().fields.dump();
}

INSTANTIATE_TEST_SUITE_P(
    Fields, UiBadFields,
    ::testing::Values(
        BadField{"RectTransform", {{"anchorMin", {0, 1.5}}}, "anchorMin"},
        BadField{"RectTransform", {{"anchorMax", {"NaN", 0}}}, "anchorMax"},
        BadField{"RectTransform", {{"anchorMin", {0.8, 0}}, {"anchorMax", {0.2, 1}}}, "anchorMax"},
        BadField{"RectTransform", {{"sizeDelta", {-10, 20}}}, "sizeDelta"},
        BadField{"RectTransform", {{"widht", 3}}, "widht"}, BadField{"Image", {{"fillAmount", 1.5}}, "fillAmount"},
        BadField{"Image", {{"fillMethod", "spiral"}}, "fillMethod"},
        BadField{"Image", {{"cornerRadius", -2}}, "cornerRadius"}, BadField{"Text", {{"fontSize", -4}}, "fontSize"},
        BadField{"Text", {{"alignment", "middle"}}, "alignment"},
        BadField{"Text", {{"horizontalOverflow", "scroll"}}, "horizontalOverflow"},
        BadField{"CanvasScaler", {{"matchWidthOrHeight", 2}}, "matchWidthOrHeight"},
        BadField{"CanvasScaler", {{"referenceResolution", {0, 750}}}, "referenceResolution"},
        BadField{"Canvas", {{"renderMode", "worldSpace"}}, "renderMode"},
        BadField{"Slider", {{"minValue", 5}, {"maxValue", 1}}, "maxValue"}, BadField{"Slider", {{"value", 7}}, "value"},
        BadField{"InputField", {{"characterLimit", -1}}, "characterLimit"},
        BadField{"InputField", {{"contentType", "email"}}, "contentType"},
        BadField{"VerticalLayoutGroup", {{"padding", {1, 2, 3}}}, "padding"},
        BadField{"ScrollRect", {{"scrollSensitivity", -1}}, "scrollSensitivity"},
        BadField{"Button", {{"interactible", true}}, "interactible"}),
    [](const auto& info) { return info.param.type + "_" + std::to_string(info.index); });

}  // namespace
