// GuiLab: the scene loads from its file, its panel draws, and a tap on "Press me" counts.
#include "engine/samples/gui_lab.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include "engine/core/find.h"
#include "engine/gui/gui.h"
#include "engine/gui/gui_host.h"
#include "engine/runtime/application.h"
#include "engine/runtime/command_line.h"
#include "engine/samples/samples.h"
#include "tests/support/engine_harness.h"
#include "tests/support/temp_dir.h"

namespace engine::samples {
namespace {

TEST(GuiLabTest, TheSceneShowsThePanelAndATapOnPressMeCounts) {
  RegisterSamples();
  testing_support::EngineHarness h{{{}, 1334, 750}};
  GuiHost host(*h.device());
  ASSERT_TRUE(h.LoadScene(kGuiLabScene));
  h.Step(2);
  auto panels = FindObjectsOfType<GuiLabPanel>(false);
  ASSERT_EQ(panels.size(), 1u);
  EXPECT_EQ(Gui::PassCount(), 1);
  // "Press me" sits at the panel's top-left, 40 px from the window's corner (GUI coordinates
  // (127, 120)); engine screen points count from the bottom.
  glm::vec2 button{127, 750 - 120};
  h.TouchDown(0, button);
  h.Step();
  h.TouchUp(0, button);
  h.Step();
  EXPECT_EQ(panels[0]->Clicks(), 1);
  EXPECT_EQ(h.log().CountErrors(), 0);
}

TEST(GuiLabTest, TheHeadlessProgramsScreenshotShowsTheGui) {
  RegisterSamples();
  testing_support::TempDir dir;
  CommandLine c;
  c.headless = true;
  c.frames = 4;
  c.scene = kGuiLabScene;
  c.dataDir = dir.path().string();
  c.width = 1334;
  c.height = 750;
  c.screenshot = (dir.path() / "guilab.png").string();
  ASSERT_EQ(Application::Run(c, {}), 0);
  SDL_Surface* raw = IMG_Load(c.screenshot.c_str());
  ASSERT_NE(raw, nullptr) << IMG_GetError();
  SDL_Surface* img = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  ASSERT_NE(img, nullptr);
  auto pixel = [&](int x, int y) { return static_cast<const Uint32*>(img->pixels)[y * (img->pitch / 4) + x]; };
  auto red = [](Uint32 p) { return static_cast<int>((p >> 16) & 0xFF); };
  // An empty part of the panel (below its last line) is the GUI's dark window background; the
  // same height to the right of every window is the scene's light sky.
  EXPECT_LT(red(pixel(300, 340)), 60);
  EXPECT_GT(red(pixel(1200, 340)), 180);
  SDL_FreeSurface(img);
}

}  // namespace
}  // namespace engine::samples
