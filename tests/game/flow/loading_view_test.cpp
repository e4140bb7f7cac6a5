// LoadingView: the dots timeline and the end of its stream.
#include "game/flow/loading_view.h"

#include <gtest/gtest.h>

#include "engine/core/resources.h"
#include "engine/core/template.h"
#include "game/game_components.h"
#include "tests/support/engine_harness.h"

namespace Vorn {
namespace {

using testing_support::EngineHarness;

class LoadingViewTest : public ::testing::Test {
 protected:
  LoadingViewTest() {
    RegisterGameComponents();
    h.Step();  // the first frame is time 0: from here each step is 1/60 s of game time
    view = engine::Instantiate<LoadingView>(*engine::Resources::LoadTemplate("LoadingView"));
  }
  std::string Dots() const { return view->loadingAnimationText()->GetText(); }
  void Watch(const engine::rx::Observable<engine::rx::Unit>& s) {
    s.Subscribe([this] { ++values; }, [this] { completed = true; });
  }

  EngineHarness h;
  LoadingView* view = nullptr;
  int values = 0;
  bool completed = false;
};

TEST_F(LoadingViewTest, OneSecondShowsTwoDotsThenThreeAndHidesAfterASecond) {
  ASSERT_NE(view, nullptr);
  ASSERT_FALSE(view->GetGameObject().IsActiveSelf());
  Watch(view->ShowLoading(1.0f));
  EXPECT_TRUE(view->GetGameObject().IsActiveSelf());
  EXPECT_EQ(Dots(), "..") << "tick 0 comes at once";
  h.Step(29);
  EXPECT_EQ(Dots(), "..");
  h.Step();  // 0.5 s
  EXPECT_EQ(Dots(), "...");
  h.Step(29);
  EXPECT_TRUE(view->GetGameObject().IsActiveSelf());
  EXPECT_EQ(values, 0);
  h.Step();  // 1 s: tick 2 ends the timer
  EXPECT_EQ(values, 1);
  EXPECT_TRUE(completed);
  EXPECT_FALSE(view->GetGameObject().IsActiveSelf());
  EXPECT_EQ(Dots(), "...") << "tick 2 does not step the dots";
}

TEST_F(LoadingViewTest, LongerTimesWrapTheDotsFromThreeBackToOne) {
  Watch(view->ShowLoading(2.0f));
  std::string seen = Dots();
  for (int i = 0; i < 3; ++i) {
    h.Step(30);
    seen += "|" + Dots();
  }
  EXPECT_EQ(seen, "..|...|.|..");
}

// A caller waiting on the stream must hear that it is over when the view goes away mid-way.
TEST_F(LoadingViewTest, DestroyingTheViewCompletesTheStreamWithoutAValue) {
  Watch(view->ShowLoading(1.0f));
  engine::Destroy(&view->GetGameObject());
  h.Step(90);
  EXPECT_EQ(values, 0);
  EXPECT_TRUE(completed);
}

TEST_F(LoadingViewTest, ZeroTimeStillDeliversItsValueToALateSubscriber) {
  // Regression: the value went out inside ShowLoading, before the caller could subscribe.
  Watch(view->ShowLoading(0.0f));
  h.Step(5);
  EXPECT_EQ(values, 1);
  EXPECT_TRUE(completed);
  EXPECT_FALSE(view->GetGameObject().IsActiveSelf());
}

}  // namespace
}  // namespace Vorn
