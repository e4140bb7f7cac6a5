// Popups by touch: the 30-frame click rule, the order of ClosedEvent and the yes callback, the
// captions, DeleteAll and the one manager.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/game_components.h"
#include "game/ui/ok_popup.h"
#include "game/ui/popup_manager.h"
#include "game/ui/yes_no_popup.h"
#include "tests/support/engine_harness.h"

namespace Vorn {
namespace {

class PopupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameComponents();
    auto* cam = engine::GameObject::Create("Main Camera");
    cam->GetTransform().SetPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>();
    manager = PopupManager::Instance();
    ASSERT_NE(manager, nullptr);
  }
  glm::vec2 Centre(engine::Component& popup, const std::string& path) {
    engine::Transform* t = popup.GetGameObject().GetTransform().Find(path);
    EXPECT_NE(t, nullptr) << path;
    return t ? t->GetGameObject().GetComponent<engine::RectTransform>()->ScreenRect().Center() : glm::vec2{};
  }
  void Tap(glm::vec2 at, int framesAfter = 1) {
    h.TouchDown(2, at);
    h.Step();
    h.TouchUp(2, at);
    h.Step(framesAfter);
  }
  testing_support::EngineHarness h{{{}, 1334, 750}};
  PopupManager* manager = nullptr;
};

TEST_F(PopupTest, TwoTapsOnCloseWithin30FramesCloseOnceAndRunClosedEventOnce) {
  OkPopup* popup = manager->MakeOkPopup();
  ASSERT_NE(popup, nullptr);
  popup->Init("ステージをクリアしました");
  int closed = 0;
  popup->ClosedEvent = [&] { ++closed; };
  h.Step();
  EXPECT_EQ(popup->messageText->GetText(), "ステージをクリアしました");
  const glm::vec2 ok = Centre(*popup, "Window/Ok");
  // Both taps land before the object goes at the end of the frame of the first click.
  h.TouchDown(2, ok);
  h.TouchDown(3, ok);
  h.Step();
  h.TouchUp(2, ok);
  h.TouchUp(3, ok);
  h.Step(2);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(manager->popupHolderTr->ChildCount(), 0);
}

TEST_F(PopupTest, YesRunsClosedEventBeforeTheCallbackAndCaptionsAreSet) {
  YesNoPopup* popup = manager->MakeYesNoPopup();
  ASSERT_NE(popup, nullptr);
  std::vector<std::string> order;
  popup->Init("データを削除しますか？", "削除", "やめる", [&] { order.push_back("yes"); });
  popup->ClosedEvent = [&] { order.push_back("closed"); };
  h.Step();
  EXPECT_EQ(popup->yesButtonText->GetText(), "削除");
  EXPECT_EQ(popup->noButtonText->GetText(), "やめる");
  if (const char* dir = std::getenv("VORN_SHOT_DIR")) h.Screenshot(std::string(dir) + "/popup.png");
  Tap(Centre(*popup, "Window/Yes"), 2);
  EXPECT_EQ(order, (std::vector<std::string>{"closed", "yes"}));
  EXPECT_EQ(manager->popupHolderTr->ChildCount(), 0);
}

TEST_F(PopupTest, NoClosesWithoutTheYesCallback) {
  YesNoPopup* popup = manager->MakeYesNoPopup();
  bool yes = false, closed = false;
  popup->Init("よろしいですか？", [&] { yes = true; });
  popup->ClosedEvent = [&] { closed = true; };
  h.Step();
  Tap(Centre(*popup, "Window/No"), 2);
  EXPECT_TRUE(closed);
  EXPECT_FALSE(yes);
}

TEST_F(PopupTest, EachReadMakesANewPopupDeleteAllRemovesThemAndTheManagerIsOne) {
  manager->MakeOkPopup();
  manager->MakeYesNoPopup();
  manager->MakeOkPopup();
  EXPECT_EQ(manager->popupHolderTr->ChildCount(), 3);
  manager->DeleteAll();
  h.Step();
  EXPECT_EQ(manager->popupHolderTr->ChildCount(), 0);
  EXPECT_EQ(PopupManager::Instance(), manager);
}

}  // namespace
}  // namespace Vorn
