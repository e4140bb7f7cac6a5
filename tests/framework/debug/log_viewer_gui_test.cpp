// The open viewer drawn on the immediate-mode GUI: it covers the screen, its corner buttons work
// by touch, the log list switches the shown log, and outside debug mode nothing is drawn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/gui/gui.h"
#include "engine/gui/gui_host.h"
#include "engine/render/camera.h"
#include "engine/render/render_device.h"
#include "framework/debug/kq_debug.h"
#include "framework/debug/log_viewer.h"
#include "tests/framework/debug/debug_mode_scope.h"
#include "tests/support/engine_harness.h"

namespace {

using KQ::KQDebug;
using KQ::LogViewer;
using testing_support::DebugModeScope;

constexpr int kW = 1000;
constexpr int kH = 500;

class LogViewerGuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* cam = engine::GameObject::Create("Main Camera");
    cam->GetTransform().SetPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>()->SetBackgroundColor(engine::Color::White());
    host = std::make_unique<engine::GuiHost>(*h.device());
  }
  void TearDown() override { host.reset(); }
  void Tap(glm::vec2 at) {
    h.TouchDown(5, at);
    h.Step();
    h.TouchUp(5, at);
    h.Step(2);
  }
  void OpenBySwipe() {
    h.TouchDown(0, {20, 250});
    h.Step();
    for (float x = 120; x <= 980; x += 120) {
      h.TouchMove(0, {x, 250});
      h.Step();
    }
    h.TouchUp(0, {980, 250});
    h.Step(2);
  }
  testing_support::EngineHarness h{{{}, kW, kH}};
  std::unique_ptr<engine::GuiHost> host;
};

TEST_F(LogViewerGuiTest, OpensOverTheWorldAndItsButtonsResetAndClose) {
  DebugModeScope on(true);
  LogViewer* viewer = LogViewer::CreateInstance();
  KQDebug::Log("plain line");
  KQDebug::LogWarning("a warning");
  KQDebug::LogError("an error");
  h.Step(2);
  EXPECT_GT(h.device()->ReadPixel(500, 250).r, 0.95f) << "closed: the white world shows";
  OpenBySwipe();
  ASSERT_TRUE(viewer->IsShowLog());
  EXPECT_LT(h.device()->ReadPixel(500, 250).r, 0.4f) << "open: the viewer covers the world";
  if (const char* dir = std::getenv("VORN_SHOT_DIR")) h.Screenshot(std::string(dir) + "/log_viewer.png");

  // "Reset" sits at (w - 80, h - 80) from the top-left, 78 x 38; y counts up from the bottom here.
  Tap({kW - 41, 80 - 19});
  EXPECT_TRUE(KQDebug::basicLogObject().Logs().empty());
  EXPECT_TRUE(viewer->IsShowLog());
  Tap({kW - 41, 40 - 19});
  EXPECT_FALSE(viewer->IsShowLog());
  EXPECT_GT(h.device()->ReadPixel(500, 250).r, 0.95f);
}

TEST_F(LogViewerGuiTest, TheListOnTheLeftSwitchesTheShownLog) {
  DebugModeScope on(true);
  LogViewer* viewer = LogViewer::CreateInstance();
  KQDebug second("Network", true);
  h.Step();
  ASSERT_EQ(viewer->ShowLog(), &KQDebug::basicLogObject());
  OpenBySwipe();
  // The second button of 80 px, below the first, inside the 8 px padding.
  Tap({8 + 75, kH - (8 + 80 + 4 + 40)});
  EXPECT_EQ(viewer->ShowLog(), &second);
}

TEST_F(LogViewerGuiTest, OutsideDebugModeNoPassIsAdded) {
  DebugModeScope off(false);
  const int before = engine::Gui::PassCount();
  LogViewer::CreateInstance();
  h.Step();
  EXPECT_EQ(engine::Gui::PassCount(), before);
}

}  // namespace
