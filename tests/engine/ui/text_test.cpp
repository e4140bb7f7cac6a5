// UI text layout: wrapping, coloured pieces, repair of bad bytes, truncation and the layout cache.
#include "engine/ui/text.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.h"
#include "engine/render/render_device.h"
#include "engine/render/screen.h"
#include "ui_test_support.h"

namespace {

class TextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::HarnessOptions o;
    o.renderWidth = 1334;
    o.renderHeight = 750;
    h_ = std::make_unique<testing_support::EngineHarness>(o);
    engine::GameObject* root = engine::GameObject::Create("Canvas");
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::Canvas>();
    engine::GameObject* go = engine::GameObject::Create("Label", &root->GetTransform());
    rt_ = go->AddComponent<engine::RectTransform>();
    rt_->SetSizeDelta({300, 200});
    text_ = go->AddComponent<engine::Text>();
    text_->SetFontSize(24);
    text_->SetColor(engine::Color::Black());
  }

  std::string Joined(const engine::Text::Line& line) {
    std::string s;
    for (auto& p : line.pieces) s += p.text + "|";
    return s;
  }

  std::unique_ptr<testing_support::EngineHarness> h_;
  engine::RectTransform* rt_ = nullptr;
  engine::Text* text_ = nullptr;
};

TEST_F(TextTest, WrapsAtSpacesToTheWidthAndKeepsColouredPieces) {
  text_->SetText("one two three <color=red>four five</color> six seven eight nine ten eleven twelve");
  h_->Step();
  const auto& lines = text_->Lines();
  ASSERT_GE(lines.size(), 2u);
  for (auto& l : lines) EXPECT_LE(l.width, 300.5f);
  bool sawRed = false;
  for (auto& l : lines)
    for (auto& p : l.pieces)
      if (p.color) {
        sawRed = true;
        EXPECT_EQ(*p.color, engine::Color::Rgb(255, 0, 0));
        EXPECT_TRUE(p.text == "four" || p.text == "five" || p.text == "four five") << p.text;
      }
  EXPECT_TRUE(sawRed);
  text_->SetHorizontalOverflow(engine::HorizontalOverflow::Overflow);
  h_->Step();
  EXPECT_EQ(text_->Lines().size(), 1u);
}

TEST_F(TextTest, AColourChangeInsideAWordKeepsTheWordTogether) {
  rt_->SetSizeDelta({60, 200});  // narrower than the word
  text_->SetText("ab<color=red>cd</color>ef gh");
  h_->Step();
  ASSERT_EQ(text_->Lines().size(), 2u);
  EXPECT_EQ(Joined(text_->Lines()[0]), "ab|cd|ef|");
  EXPECT_EQ(Joined(text_->Lines()[1]), "gh|");
}

TEST_F(TextTest, InvalidBytesDrawAsReplacementCharacters) {
  text_->SetText("ok\xFF\xFEok");
  h_->Step();
  ASSERT_EQ(text_->Lines().size(), 1u);
  EXPECT_EQ(Joined(text_->Lines()[0]), "ok\xEF\xBF\xBDok|");
}

TEST_F(TextTest, UnchangedTextIsMeasuredOnce) {
  text_->SetText("Stage <color=yellow>12</color>");
  h_->Step(5);
  EXPECT_EQ(text_->LayoutCount(), 1);
  text_->SetText("Stage <color=yellow>13</color>");
  h_->Step(3);
  EXPECT_EQ(text_->LayoutCount(), 2);
  rt_->SetSizeDelta({200, 200});  // a new width is a new layout
  h_->Step();
  EXPECT_EQ(text_->LayoutCount(), 3);
}

TEST_F(TextTest, ACanvasDrawsOverTheWorldWithItsTextAtTheTopLeft) {
  text_->SetText("X");
  text_->SetFontSize(80);
  text_->SetAlignment(engine::TextAnchor::UpperLeft);
  rt_->SetAnchors({0, 1}, {0, 1});
  rt_->SetPivot({0, 1});
  rt_->SetAnchoredPosition({0, 0});
  auto* bg = rt_->GetGameObject().AddComponent<engine::UiImage>();
  bg->SetColor(engine::Color::Rgb(0, 0, 255));
  h_->Step();
  engine::RenderDevice* d = h_->device();
  // The image covers the top-left 300 x 200 device pixels (the top of the screen in y-up terms).
  EXPECT_EQ(d->ReadPixel(290, 190), engine::Color::Rgb(0, 0, 255));
  EXPECT_NE(d->ReadPixel(290, 210), engine::Color::Rgb(0, 0, 255));
}

}  // namespace
