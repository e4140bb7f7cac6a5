// The character look switch: which set shows and which rig the animator is given.
#include "game/stage/vorn_custom_character_controller.h"

#include <gtest/gtest.h>

#include "engine/core/template.h"
#include "game/game_components.h"
#include "tests/support/engine_harness.h"
#include <nlohmann/json.hpp>

namespace Vorn {
namespace {

struct LookCase {
  int type;
  bool smallShown, tallShown;
  const char* avatar;
};

class LookSwitchTest : public ::testing::TestWithParam<LookCase> {};

TEST_P(LookSwitchTest, ShowsTheSetOfTheType) {
  testing_support::EngineHarness h;
  RegisterGameComponents();
  auto t = engine::Template::FromJson(nlohmann::json::parse(R"({"name": "Chara", "components": [
      {"type": "Vorn.VornCustomCharacterController", "fields": {"smallCharaObj": "Small", "tallCharaObj": "Tall",
        "smallAvatar": "SmallRig", "tallAvatar": "TallRig"}}],
      "children": [{"name": "Small"}, {"name": "Tall"}]})"),
                                      "test");
  auto* c = engine::Instantiate<VornCustomCharacterController>(*t);
  ASSERT_NE(c, nullptr);
  c->ChangeType(static_cast<VornCustomCharacterController::CharaType>(GetParam().type));
  EXPECT_EQ(c->GetTransform().Find("Small")->GetGameObject().IsActiveSelf(), GetParam().smallShown);
  EXPECT_EQ(c->GetTransform().Find("Tall")->GetGameObject().IsActiveSelf(), GetParam().tallShown);
  EXPECT_EQ(c->currentAvatar(), GetParam().avatar);
}

INSTANTIATE_TEST_SUITE_P(Types, LookSwitchTest,
                         ::testing::Values(LookCase{1, true, false, "SmallRig"}, LookCase{2, false, true, "TallRig"},
                                           // Neither small nor tall: neither set, the tall rig.
                                           LookCase{7, false, false, "TallRig"}));

}  // namespace
}  // namespace Vorn
