// TemplateSingleton: one live instance from a resource template, made again once it is gone,
// refused with one error line for a missing or wrong template, forgotten by the engine reset.
#include "engine/core/template_singleton.h"

#include <gtest/gtest.h>

#include "engine/core/engine_reset.h"
#include "engine/core/find.h"
#include "engine/core/scene_manager.h"
#include "tests/support/content_fixture.h"
#include "tests/support/engine_harness.h"
#include "tests/support/log_capture.h"
#include "tests/support/probe_component.h"

namespace engine {
namespace {

using testing_support::Probe;

// Asks for a shared instance by template name and checks when the same one comes back, when a new
// one is made and when the request is refused. The handle lives in a function-level static, as a
// caller of TemplateSingleton would keep it, so it outlasts a single test. The refusal test uses a
// local handle instead, so an instance remembered elsewhere cannot answer for it.
Ref<Probe>& Live() {
  static Ref<Probe> live;
  return live;
}

class TemplateSingletonTest : public ::testing::Test {
 protected:
  // Holder carries a Probe on its root and Empty has none, which gives one good template and one
  // wrong one. Other is a scene without objects, used only to force a scene change.
  TemplateSingletonTest() : h({content.root()}) {
    Probe::Register();
    content.Write("resources/Holder.json", R"({"name": "Holder", "components": [{"type": "Probe", "fields": {"value": 3}}]})");
    content.Write("resources/Empty.json", R"({"name": "Empty"})");
    content.Write("scenes/Other.json", R"({"objects": []})");
  }
  testing_support::ContentFixture content;
  testing_support::EngineHarness h;
};

TEST_F(TemplateSingletonTest, OneInstanceUntilItIsDestroyedThenANewOne) {
  Probe* first = TemplateSingleton(Live(), "Holder", "Probe");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->value, 3);
  EXPECT_EQ(TemplateSingleton(Live(), "Holder", "Probe"), first) << "a second call made another";
  ASSERT_TRUE(h.LoadScene("Other"));  // kept across loads by default
  h.Step();
  EXPECT_EQ(Live().Get(), first);
  DestroyImmediate(&first->GetGameObject());
  EXPECT_EQ(Live().Get(), nullptr) << "the remembered instance must read as gone, never dangle";
  Probe* second = TemplateSingleton(Live(), "Holder", "Probe");
  ASSERT_NE(second, nullptr);
  // A count of one shows that the replacement did not leave the first instance alive beside it.
  EXPECT_EQ(FindObjectsOfType<Probe>().size(), 1u);
}

TEST_F(TemplateSingletonTest, AMissingTemplateOrOneWithoutTheComponentIsOneErrorAndNoObject) {
  testing_support::LogCapture log;
  Ref<Probe> none;
  EXPECT_EQ(TemplateSingleton(none, "Nowhere", "Probe"), nullptr);
  EXPECT_EQ(TemplateSingleton(none, "Empty", "Probe"), nullptr);
  EXPECT_EQ(log.CountErrors(), 2);
  EXPECT_TRUE(log.Contains("'Nowhere' is not in the resource folder", LogLevel::Error));
  EXPECT_TRUE(log.Contains("'Empty' has no Probe on its root", LogLevel::Error));
  // Removal of the rejected instance may be deferred, so a frame passes before the search for it.
  h.Step();
  EXPECT_EQ(FindGameObject("Empty"), nullptr) << "the instance without the component was left behind";
}

TEST_F(TemplateSingletonTest, TheEngineResetForgetsTheInstanceAndPlaceDecidesWhereItGoes) {
  bool placed = false;
  // The callback is handed the new instance's object, so the caller can position or parent it.
  ASSERT_NE(TemplateSingleton(Live(), "Holder", "Probe", [&](GameObject&) { placed = true; }), nullptr);
  EXPECT_TRUE(placed);
  EngineReset::RunAll();
  EXPECT_EQ(Live().Get(), nullptr);
}

}  // namespace
}  // namespace engine
