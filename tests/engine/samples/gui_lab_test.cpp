// GuiLab: the scene loads from its file, its panel draws, and a tap on "Press me" counts.
#include "engine/samples/gui_lab.h"

#include <gtest/gtest.h>

#include "engine/core/find.h"
#include "engine/gui/gui.h"
#include "engine/gui/gui_host.h"
#include "engine/samples/samples.h"
#include "tests/support/engine_harness.h"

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
  EXPECT_EQ(Gui::passCount(), 1);
  // "Press me" sits at the panel's top-left, 40 px from the window's corner (GUI coordinates
  // (127, 120)); engine screen points count from the bottom.
  glm::vec2 button{127, 750 - 120};
  h.TouchDown(0, button);
  h.Step();
  h.TouchUp(0, button);
  h.Step();
  EXPECT_EQ(panels[0]->clicks(), 1);
  EXPECT_EQ(h.log().CountErrors(), 0);
}

}  // namespace
}  // namespace engine::samples
