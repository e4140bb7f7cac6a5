// GuiHost: passes run and draw over the frame, touches reach the GUI, touches on it are claimed
// before any update sees them, and passes end with their owners.
#include "engine/gui/gui_host.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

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
    cam->GetTransform().SetPosition({0, 0, -10});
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
    for (const Touch& t : Input::Touches())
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
  for (const Touch& t : Input::Touches())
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
  EXPECT_EQ(Gui::PassCount(), 2);
  Destroy(owner);
  h.Step();  // destroyed at this frame's end, after its Gui phase
  const int atDestroy = runs;
  h.Step(2);
  EXPECT_EQ(runs, atDestroy);
  EXPECT_EQ(Gui::PassCount(), 1);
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
  EXPECT_FALSE(second.IsActive());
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

// A text field fed through the engine's keys and text, as a keyboard or a script feeds them.
struct TypingWindow {
  std::string text = "ab";
  int submits = 0;
  ImVec2 min{0, 0}, max{0, 0};
  void Draw() {
    ImGui::SetNextWindowPos(ImVec2(260, 20));
    ImGui::SetNextWindowSize(ImVec2(200, 80));
    ImGui::Begin("Typing", nullptr, ImGuiWindowFlags_NoMove);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s", text.c_str());
    if (ImGui::InputText("##t", buf, sizeof buf, ImGuiInputTextFlags_EnterReturnsTrue)) ++submits;
    text = buf;
    min = ImGui::GetItemRectMin();
    max = ImGui::GetItemRectMax();
    ImGui::End();
  }
  glm::vec2 Centre() const { return {(min.x + max.x) * 0.5f, kH - (min.y + max.y) * 0.5f}; }
};

// Each frame's key events and text go in during the Input phase, before the GUI reads them.
struct KeyFeed {
  std::vector<std::vector<KeyEvent>> frames;
  std::string text;
  int hook = FrameHooks::Add(
      FramePhase::Input,
      [this] {
        if (!text.empty()) Input::FeedText(std::exchange(text, {}));
        if (frames.empty()) return;
        for (const KeyEvent& e : frames.front()) e.down ? Input::KeyDown(e.key) : Input::KeyUp(e.key);
        frames.erase(frames.begin());
      },
      FramePriority::kScriptedTouches);
  ~KeyFeed() { FrameHooks::Remove(hook); }
};

// Regression: a key pressed and released between two frames never reached the GUI (it read keys
// as held at the frame's start), so quick taps of Backspace or Enter were lost.
TEST_F(GuiHostTest, KeysTappedWithinOneFrameAndTypedTextReachAFocusedField) {
  TypingWindow field;
  AddPass([&] { field.Draw(); });
  KeyFeed feed;
  h.Step();
  h.TouchDown(4, field.Centre());
  h.Step();
  h.TouchUp(4, field.Centre());
  h.Step();
  ASSERT_TRUE(Gui::WantsKeyboard());
  feed.text = "cd";
  h.Step();
  EXPECT_EQ(field.text, "abcd");
  struct Case {
    std::vector<KeyEvent> frame;
    std::string text;
    int submits;
  };
  const Case cases[] = {
      {{{"end", true}, {"end", false}, {"backspace", true}, {"backspace", false}}, "abc", 0},
      {{{"a", true}, {"a", false}}, "abc", 0},  // a letter's key alone types nothing
      {{{"backspace", true}, {"backspace", false}, {"backspace", true}, {"backspace", false}}, "a", 0},  // twice
      {{{"left ctrl", true}, {"a", true}, {"a", false}, {"left ctrl", false}}, "a", 0},                  // selects all
      {{{"delete", true}, {"delete", false}}, "", 0},
      {{{"return", true}, {"return", false}}, "", 1},
  };
  for (const Case& c : cases) {
    feed.frames = {c.frame};
    h.Step(5);  // the taps, their releases, a frame after
    EXPECT_EQ(field.text, c.text) << c.frame.front().key;
    EXPECT_EQ(field.submits, c.submits) << c.frame.front().key;
  }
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
