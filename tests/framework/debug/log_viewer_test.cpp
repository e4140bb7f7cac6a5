// The viewer's registry and its edge swipe, through real touches and the frame loop.
#include "framework/debug/log_viewer.h"

#include <gtest/gtest.h>

#include "engine/render/screen.h"
#include "framework/debug/kq_debug.h"
#include "tests/framework/debug/debug_mode_scope.h"
#include "tests/support/engine_harness.h"

namespace {

using KQ::KQDebug;
using KQ::LogViewer;
using testing_support::DebugModeScope;
using testing_support::EngineHarness;

class LogViewerTest : public ::testing::Test {
 protected:
  LogViewerTest() : h({.contentRoot = {}, .renderWidth = 1000, .renderHeight = 500}), on(true) {
    viewer = LogViewer::CreateInstance();
    h.Step();
  }
  // A swipe from x0 to x1 at mid height, in steps of 100 px a frame, held at the end.
  void Swipe(float x0, float x1) {
    h.TouchDown(0, {x0, 250});
    h.Step();
    const float step = x1 > x0 ? 100.0f : -100.0f;
    for (float x = x0; (step > 0 ? x < x1 : x > x1);) {
      x = step > 0 ? std::min(x + step, x1) : std::max(x + step, x1);
      h.TouchMove(0, {x, 250});
      h.Step();
    }
  }
  EngineHarness h;
  DebugModeScope on;
  LogViewer* viewer = nullptr;
};

TEST_F(LogViewerTest, ASwipeFromTheLeftEdgeToTheRightEdgeOpensIt) {
  ASSERT_EQ(engine::Screen::Width(), 1000);
  Swipe(50, 950);
  EXPECT_TRUE(viewer->IsShowLog());
  viewer->Close();
  EXPECT_FALSE(viewer->IsShowLog());
  EXPECT_FALSE(viewer->IsLeftOver());
}

TEST_F(LogViewerTest, ATouchStarting150PixelsInNeverOpensIt) {
  Swipe(150, 999);
  EXPECT_FALSE(viewer->IsLeftOver());
  EXPECT_FALSE(viewer->IsShowLog());
}

TEST_F(LogViewerTest, ReleasingBeforeTheRightEdgeForgetsTheGesture) {
  Swipe(20, 800);
  EXPECT_TRUE(viewer->IsLeftOver());
  h.TouchUp(0, {800, 250});
  h.Step();
  EXPECT_FALSE(viewer->IsLeftOver());
  h.TouchDown(1, {950, 250});
  h.Step(2);
  EXPECT_FALSE(viewer->IsShowLog()) << "a new press at the right edge is no swipe";
}

TEST_F(LogViewerTest, GestureRulesFrameByFrame) {
  viewer->UpdateGesture(true, false, 99.0f, 1000.0f);
  EXPECT_TRUE(viewer->IsLeftOver());
  viewer->UpdateGesture(true, false, 900.0f, 1000.0f);
  EXPECT_FALSE(viewer->IsShowLog()) << "900 is not more than width - 100";
  viewer->UpdateGesture(true, false, 901.0f, 1000.0f);
  EXPECT_TRUE(viewer->IsShowLog());
  viewer->Reset();
  EXPECT_FALSE(viewer->IsShowLog());
  EXPECT_FALSE(viewer->IsLeftOver());
  viewer->UpdateGesture(true, false, 100.0f, 1000.0f);
  EXPECT_FALSE(viewer->IsLeftOver()) << "100 px from the edge is not less than 100";
}

TEST_F(LogViewerTest, AddKeepsOrderShowsTheBasicLogAndResetClearsEveryLog) {
  KQDebug a("A", false);
  KQDebug b("B", false);
  viewer->Add(&a);
  viewer->Add(&b);
  viewer->Add(&a);
  ASSERT_EQ(viewer->DebugList().size(), 3u) << "basic log, A, B; A only once";
  EXPECT_EQ(viewer->DebugList()[1], &a);
  EXPECT_EQ(viewer->ShowLog(), &KQDebug::basicLogObject());
  a.AddLog("1");
  KQDebug::Log("2");
  viewer->ClearLogs();
  EXPECT_TRUE(a.Logs().empty());
  EXPECT_TRUE(KQDebug::basicLogObject().Logs().empty());
}

}  // namespace
