// GuiHost: passes run and draw over the frame, touches reach the GUI, touches on it are claimed
// before any update sees them, and passes end with their owners.
#include "engine/gui/gui_host.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <stdexcept>

#include "engine/core/frame_hooks.h"
#include "engine/core/game_object.h"
#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/render_device.h"
#include "engine/render/screen.h"
#include "engine/render/shape_renderer.h"
#include "tests/support/engine_harness.h"

namespace engine {
namespace {

constexpr int kW = 480;
constexpr int kH = 300;

// A window at a fixed place with one button; remembers where ImGui put the button.
struct ButtonWindow {
  int clicks = 0;
  ImVec2 min{0, 0}, max{0, 0};
  void Draw() {
    ImGui::SetNextWindowPos(ImVec2(20, 20));
    ImGui::SetNextWindowSize(ImVec2(220, 120));
    ImGui::Begin("Probe", nullptr, ImGuiWindowFlags_NoMove);
    if (ImGui::Button("Hit", ImVec2(120, 50))) ++clicks;
    min = ImGui::GetItemRectMin();
    max = ImGui::GetItemRectMax();
    ImGui::End();
  }
  // The button's centre as an engine screen point (origin bottom-left, y up).
  glm::vec2 Centre() const { return {(min.x + max.x) * 0.5f, kH - (min.y + max.y) * 0.5f}; }
};

class GuiHostTest : public ::testing::Test {
 protected:
  testing_support::EngineHarness h{{{}, kW, kH}};
  std::unique_ptr<GuiHost> host;
  ButtonWindow probe;
  rx::CompositeDisposable passes;  // every pass a test adds; none may outlive it

  rx::Disposable AddPass(std::function<void()> draw, int order = 0) {
    rx::Disposable d = Gui::AddPass(std::move(draw), order);
    d.AddTo(passes);
    return d;
  }

  void SetUp() override {
    auto* cam = GameObject::Create("Main Camera");
    cam->transform().SetPosition({0, 0, -10});
    cam->AddComponent<Camera>()->SetBackgroundColor(Color::White());
    host = std::make_unique<GuiHost>(*h.device());
    AddPass([this] { probe.Draw(); });
    h.Step(2);  // the first frame lays the window out
  }
  void TearDown() override {
    passes.Dispose();
    host.reset();
  }
};

TEST_F(GuiHostTest, APassDrawsItsWindowOverTheWorld) {
  EXPECT_TRUE(Gui::IsHosted());
  EXPECT_GT(probe.max.x, probe.min.x);
  // Inside the window (away from the button) the GUI's dark background covers the white world.
  Color inside = h.device()->ReadPixel(220, 120);
  EXPECT_LT(inside.r, 0.3f);
  Color outside = h.device()->ReadPixel(400, 250);
  EXPECT_GT(outside.r, 0.95f);
}

TEST_F(GuiHostTest, ATapOnAButtonClicksItAndTheTouchIsTheGuisBeforeTheUpdate) {
  bool seenOverGuiInUpdate = false;
  int hook = FrameHooks::Add(FramePhase::Update, [&] {
    for (const Touch& t : Input::touches())
      if (t.fingerId == 3 && t.phase == TouchPhase::Began) seenOverGuiInUpdate = (t.owner == TouchLayer::Gui);
  });
  h.TouchDown(3, probe.Centre());
  h.Step();
  FrameHooks::Remove(hook);
  EXPECT_TRUE(seenOverGuiInUpdate);
  EXPECT_TRUE((Input::OwnerOf(3) == TouchLayer::Gui));
  EXPECT_TRUE(Gui::WantsPointer());
  h.TouchUp(3, probe.Centre());
  h.Step();
  EXPECT_TRUE((Input::OwnerOf(3) == TouchLayer::Gui));  // still the GUI's in the frame it ends
  EXPECT_EQ(probe.clicks, 1);
  h.Step();
  EXPECT_FALSE(Gui::WantsPointer());
}

TEST_F(GuiHostTest, ATapOnTheWorldIsLeftToTheGame) {
  h.TouchDown(1, {400, 50});
  h.Step();
  EXPECT_FALSE((Input::OwnerOf(1) == TouchLayer::Gui));
  EXPECT_FALSE(Gui::WantsPointer());
  h.TouchUp(1, {400, 50});
  h.Step();
  EXPECT_EQ(probe.clicks, 0);
}

TEST_F(GuiHostTest, ADragThatBeganOnTheWorldStaysTheGamesOverAWindow) {
  h.TouchDown(1, {400, 50});
  h.Step();
  h.TouchMove(1, probe.Centre());
  h.Step();
  EXPECT_FALSE((Input::OwnerOf(1) == TouchLayer::Gui));
  h.TouchUp(1, probe.Centre());
  h.Step();
  EXPECT_EQ(probe.clicks, 0);
}

TEST_F(GuiHostTest, LiftingAndPressingAgainInOneFrameOnTheWorldIsNotTheGuis) {
  // Regression: the new press took over the lifted finger's GUI drag and was claimed for the GUI.
  h.TouchDown(0, probe.Centre());
  h.Step();
  h.TouchUp(0, probe.Centre());
  h.TouchDown(0, {400, 50});
  h.Step();
  EXPECT_EQ(probe.clicks, 1);
  h.Step();
  bool claimed = false;
  for (const Touch& t : Input::touches())
    if (t.fingerId == 0) claimed = (t.owner == TouchLayer::Gui);
  EXPECT_FALSE(claimed);
  EXPECT_FALSE(Gui::WantsPointer());
  h.TouchUp(0, {400, 50});
  h.Step();
  EXPECT_EQ(probe.clicks, 1);
}

TEST_F(GuiHostTest, ASecondFingerOnAWindowIsClaimedToo) {
  h.TouchDown(1, {400, 50});
  h.Step();
  h.TouchDown(2, probe.Centre());
  h.Step();
  EXPECT_FALSE((Input::OwnerOf(1) == TouchLayer::Gui));
  EXPECT_TRUE((Input::OwnerOf(2) == TouchLayer::Gui));
}

TEST_F(GuiHostTest, APassBoundToAComponentEndsWhenItsObjectIsDestroyed) {
  auto* owner = GameObject::Create("Owner");
  auto* comp = owner->AddComponent<ShapeRenderer>();
  int runs = 0;
  Gui::AddPass(*comp, [&] { ++runs; });
  h.Step();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(Gui::passCount(), 2);
  Destroy(owner);
  h.Step();  // destroyed at this frame's end, after its Gui phase
  const int atDestroy = runs;
  h.Step(2);
  EXPECT_EQ(runs, atDestroy);
  EXPECT_EQ(Gui::passCount(), 1);
}

TEST_F(GuiHostTest, PassesRunByOrderAndAPassMayEndItselfOrAnother) {
  std::vector<int> calls;
  rx::Disposable late = AddPass([&] { calls.push_back(2); }, 5);
  rx::Disposable self;
  self = AddPass(
      [&] {
        calls.push_back(1);
        self.Dispose();
        late.Dispose();
      },
      -5);
  h.Step();
  h.Step();
  EXPECT_EQ(calls, std::vector<int>{1});
}

TEST_F(GuiHostTest, AThrowingPassIsLoggedAndLeavesTheFrameUsable) {
  int after = 0;
  AddPass([] {
    ImGui::SetNextWindowPos(ImVec2(300, 200));  // away from the probe's button
    ImGui::Begin("Broken");
    throw std::runtime_error("boom");
  });
  AddPass([&] { ++after; });
  h.Step(3);
  EXPECT_EQ(after, 3);
  EXPECT_TRUE(h.log().Contains("GUI pass failed: boom", LogLevel::Error));
  h.TouchDown(3, probe.Centre());
  h.Step();
  h.TouchUp(3, probe.Centre());
  h.Step();
  EXPECT_EQ(probe.clicks, 1);
}

TEST_F(GuiHostTest, ASecondHostStaysInertAndTheFirstKeepsWorking) {
  GuiHost second(*h.device());
  EXPECT_FALSE(second.active());
  EXPECT_TRUE(h.log().Contains("already live", LogLevel::Error));
  h.Step();
  EXPECT_TRUE(Gui::IsHosted());
}

TEST_F(GuiHostTest, AHeadlessResizeReplacesTheRendererAndTheGuiStillDraws) {
  ASSERT_TRUE(Screen::SetResolution(360, 240));
  h.Step(2);
  EXPECT_LT(h.device()->ReadPixel(220, 120).r, 0.3f);
  EXPECT_GT(h.device()->ReadPixel(340, 220).r, 0.95f);
}

TEST(GuiHostLifetime, AfterTheHostIsGoneNothingWantsThePointer) {
  testing_support::EngineHarness h{{{}, kW, kH}};
  {
    GuiHost host(*h.device());
    EXPECT_TRUE(Gui::IsHosted());
  }
  EXPECT_FALSE(Gui::IsHosted());
  EXPECT_FALSE(Gui::WantsPointer());
  h.Step();
}

}  // namespace
}  // namespace engine
