// UiLab end to end: the scene loads from its file and every control answers touches.
#include "engine/samples/ui_lab.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/find.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "tests/support/engine_harness.h"

namespace {

using namespace engine;

class UiLabTest : public ::testing::Test {
 protected:
  void SetUp() override {
    samples::RegisterUiLab();
    h_ = std::make_unique<testing_support::EngineHarness>();
    ASSERT_TRUE(h_->LoadScene(samples::kUiLabScene));
    h_->Step();
    EXPECT_EQ(h_->log().CountErrors(), 0);
  }

  GameObject& Get(const std::string& name) {
    GameObject* go = FindGameObject(name);
    if (!go) throw std::runtime_error("no " + name);
    return *go;
  }
  glm::vec2 Centre(GameObject& go) { return go.GetComponent<RectTransform>()->ScreenRect().Center(); }
  void Tap(glm::vec2 at) {
    h_->TouchDown(0, at);
    h_->Step();
    h_->TouchUp(0, at);
    h_->Step();
  }
  std::string Status() {
    return Get("Status").GetTransform().Children()[0]->GetGameObject().GetComponent<Text>()->GetText();
  }

  std::unique_ptr<testing_support::EngineHarness> h_;
};

TEST_F(UiLabTest, EveryControlReportsOnTheStatusLine) {
  Tap(Centre(Get("Play")));
  EXPECT_NE(Status().find("Play</color> clicked once"), std::string::npos) << Status();

  Button* second = Get("Second").GetComponent<Button>();
  EXPECT_FALSE(second->IsMarkedInteractable());
  Tap(Centre(Get("Toggle")));
  EXPECT_TRUE(Get("Toggle").GetComponent<Toggle>()->IsOn());
  EXPECT_TRUE(second->IsMarkedInteractable());
  Tap(Centre(Get("Second")));
  EXPECT_NE(Status().find("Second button</color> clicked once"), std::string::npos) << Status();

  const UiRect track = Get("Slider").GetComponent<RectTransform>()->ScreenRect();
  Tap({track.min.x + track.Width() * 0.2f, track.Center().y});
  EXPECT_EQ(Get("Slider").GetComponent<Slider>()->Value(), 2);
  EXPECT_EQ(Get("SliderLabel").GetComponent<Text>()->GetText(), "Volume 2");

  // Drag the stage list up by 150 points, then pick the stage under the finger's start.
  GameObject& view = Get("View");
  glm::vec2 at = Centre(view);
  h_->TouchDown(0, at);
  h_->Step();
  for (int i = 1; i <= 5; ++i) {
    h_->TouchMove(0, at + glm::vec2(0, 30 * i));
    h_->Step();
  }
  h_->TouchUp(0, at + glm::vec2(0, 150));
  h_->Step();
  EXPECT_NEAR(view.GetComponent<ScrollRect>()->ScrollOffset(), 150, 1e-3);
  EXPECT_EQ(Status().find("chosen"), std::string::npos) << "a drag is no click";
  Tap(at);
  EXPECT_NE(Status().find("Stage <color=#FF8A3D>"), std::string::npos) << Status();
}

}  // namespace
