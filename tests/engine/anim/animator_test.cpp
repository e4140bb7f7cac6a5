// The animator plays states by name, keeps normalised time, follows parameters and poses its targets.
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/anim/anim_components.h"
#include "engine/core/frame_hooks.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/render_components.h"
#include "engine/render/shape_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "tests/support/log_capture.h"

namespace {

using engine::Animator;
using engine::GameObject;
using nlohmann::json;

// A fade overlay: two states over the alpha of the object and its child, as the scene change uses.
json OverlayFields(bool loop = false) {
  json f = {{"states", json::parse(R"([
            {"name": "Idle", "length": 1, "loop": true},
            {"name": "FadeOut", "length": 0.5, "tracks": [{"property": "alpha", "keys": [[0, 0], [0.5, 1]]}]},
            {"name": "FadeIn", "length": 0.5, "tracks": [{"property": "alpha", "keys": [[0, 1], [0.5, 0]]}]}
          ])")},
            {"defaultState", "Idle"}};
  if (loop) f["states"][1]["loop"] = true;
  return f;
}

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneManager::Init();
    engine::RegisterRenderComponents();
    engine::RegisterAnimComponents();
    engine::Time::Reset();
  }
  void TearDown() override { engine::SceneManager::Shutdown(); }

  // Builds "Overlay" (a shape and the animator) with a child "Panel" holding another shape.
  GameObject* Make(json animatorFields) {
    json root = {{"name", "Overlay"},
                 {"components",
                  {{{"type", "ShapeRenderer"}, {"fields", {{"fillScreen", true}, {"screenSpace", true}}}},
                   {{"type", "Animator"}, {"fields", std::move(animatorFields)}}}},
                 {"children", {{{"name", "Panel"}, {"components", {{{"type", "ShapeRenderer"}}}}}}}};
    return engine::Instantiate(*engine::Template::FromJson(std::move(root), "overlay.json"));
  }

  static void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine::Time::BeginFrame(1.0 / 60.0);
      engine::FrameHooks::Run(engine::FramePhase::Update);
    }
  }
  static float AlphaOf(GameObject* go) { return go->GetComponent<engine::ShapeRenderer>()->EffectiveColor().a; }
};

TEST_F(AnimatorTest, PlaysByNameFromANormalisedTime) {
  GameObject* go = Make(OverlayFields());
  ASSERT_NE(go, nullptr);
  auto* anim = go->GetComponent<Animator>();
  EXPECT_TRUE(anim->IsInitialized());
  EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Idle"));

  anim->Play("FadeOut", 0, 0.5f);
  auto info = anim->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.IsName("FadeOut"));
  EXPECT_FLOAT_EQ(info.normalizedTime, 0.5f);
  EXPECT_FLOAT_EQ(info.length, 0.5f);
  EXPECT_NEAR(AlphaOf(go), 0.5f, 1e-5);  // posed at once, not on the next frame

  Frames(6);  // 0.1 s of a 0.5 s state
  EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.7f, 1e-5);
}

// Guards the end-of-state wait: exactly `length` seconds of frames must read as 1, not 0.99999994.
TEST_F(AnimatorTest, ReachesOneAfterExactlyItsLength) {
  for (auto [length, frames] : {std::pair{0.5f, 30}, std::pair{0.3f, 18}, std::pair{0.7f, 42}}) {
    json fields = OverlayFields();
    fields["states"][1]["length"] = length;
    fields["states"][1]["tracks"][0]["keys"][1][0] = length;
    auto* anim = Make(fields)->GetComponent<Animator>();
    anim->Play("FadeOut");
    Frames(frames - 1);
    EXPECT_LT(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f) << length;
    Frames(1);
    EXPECT_GE(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f) << length;
  }
}

struct LoopCase {
  std::string name;
  bool loop;
  int frames;
  float normalizedTime;
  float alpha;
};
void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }

class AnimatorLoop : public AnimatorTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(AnimatorLoop, TimeGrowsAndThePoseWrapsOrHolds) {
  const LoopCase& c = GetParam();
  GameObject* go = Make(OverlayFields(c.loop));
  auto* anim = go->GetComponent<Animator>();
  anim->Play("FadeOut");
  Frames(c.frames);
  auto info = anim->GetCurrentAnimatorStateInfo(0);
  EXPECT_EQ(info.loop, c.loop);
  EXPECT_NEAR(info.normalizedTime, c.normalizedTime, 1e-4);
  EXPECT_NEAR(AlphaOf(go), c.alpha, 1e-4);
  EXPECT_NEAR(AlphaOf(&go->GetTransform().GetChild(0)->GetGameObject()), c.alpha, 1e-4);  // descendants too
}

INSTANTIATE_TEST_SUITE_P(Cases, AnimatorLoop,
                         ::testing::Values(LoopCase{"oneShotMidway", false, 15, 0.5f, 0.5f},
                                           LoopCase{"oneShotHoldsItsEnd", false, 45, 1.5f, 1.0f},
                                           LoopCase{"loopWraps", true, 45, 1.5f, 0.5f},
                                           LoopCase{"loopSecondRound", true, 66, 2.2f, 0.2f}),
                         [](const auto& info) { return info.param.name; });

TEST_F(AnimatorTest, UnknownStateIsLoggedAndChangesNothing) {
  auto* anim = Make(OverlayFields())->GetComponent<Animator>();
  anim->Play("FadeOut");
  Frames(3);
  testing_support::LogCapture log;
  anim->Play("Fadeout");
  anim->Play("FadeIn", 1);
  EXPECT_TRUE(log.Contains("Fadeout", engine::LogLevel::Error));
  EXPECT_TRUE(log.Contains("layer 1", engine::LogLevel::Error));
  auto info = anim->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.IsName("FadeOut"));
  EXPECT_NEAR(info.normalizedTime, 0.1f, 1e-5);
  EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(1).IsName(""));
}

TEST_F(AnimatorTest, EnablingStartsTheDefaultStateAgain) {
  GameObject* go = Make(OverlayFields());
  auto* anim = go->GetComponent<Animator>();
  anim->Play("FadeOut");
  Frames(30);
  go->SetActive(false);
  EXPECT_FALSE(anim->IsActiveAndEnabled());
  EXPECT_TRUE(anim->IsInitialized());  // stays set: a wait on an inactive animator must end
  Frames(10);
  EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f, 1e-5);  // no time passes while off
  {
    testing_support::LogCapture log;
    anim->Play("FadeIn");
    EXPECT_EQ(log.CountErrors(), 1);
  }
  go->SetActive(true);
  EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
}

TEST_F(AnimatorTest, OffsetAndScaleRideOnTheObjectsOwnPose) {
  GameObject* go = Make({{"states", json::parse(R"([
      {"name": "Bob", "length": 1, "loop": true, "tracks": [
        {"target": "Panel", "property": "offset", "keys": [[0, [0, 0]], [0.5, [0, 1]], [1, [0, 0]]]},
        {"target": "Panel", "property": "scale", "keys": [[0, 1], [0.5, 2], [1, 1]]}]},
      {"name": "Still", "length": 1}])")}});
  auto* anim = go->GetComponent<Animator>();
  engine::Transform& panel = *go->GetTransform().Find("Panel");
  Frames(15);  // a quarter: offset 0.5, scale 1.5
  EXPECT_NEAR(panel.LocalPosition().y, 0.5f, 1e-4);
  EXPECT_NEAR(panel.LocalScale().x, 1.5f, 1e-4);
  panel.SetLocalPosition(panel.LocalPosition() + glm::vec3(3, 0, 0));  // game code moves it
  panel.SetLocalScale({2, 2, 1});                                      // and resizes it
  Frames(15);                                                          // half way: offset 1, factor 2
  EXPECT_NEAR(panel.LocalPosition().x, 3.0f, 1e-4);
  EXPECT_NEAR(panel.LocalPosition().y, 1.0f, 1e-4);
  EXPECT_NEAR(panel.LocalScale().x, 4.0f, 1e-4);
  anim->Play("Still");  // animates neither: both come off
  EXPECT_NEAR(panel.LocalPosition().y, 0.0f, 1e-4);
  EXPECT_NEAR(panel.LocalPosition().x, 3.0f, 1e-4);
  EXPECT_NEAR(panel.LocalScale().x, 2.0f, 1e-4);
}

TEST_F(AnimatorTest, IntegerParameterDrivesTransitions) {
  GameObject* go =
      Make({{"states", json::parse(R"([
      {"name": "Idle", "length": 1, "loop": true},
      {"name": "Failed", "length": 1, "loop": true},
      {"name": "Hug", "length": 0.5, "next": "Idle"}])")},
            {"parameters", {{"State", 1}}},
            {"transitions", json::parse(R"([{"from": "Idle", "to": "Failed", "parameter": "State", "equals": 3}])")}});
  auto* anim = go->GetComponent<Animator>();
  EXPECT_EQ(anim->GetInteger("State"), 1);
  Frames(2);
  EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  anim->SetInteger("State", 3);
  EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Idle"));  // read at the next step
  Frames(1);
  EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Failed"));
  EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);

  anim->Play("Hug");  // played directly; only Idle leads to Failed, so Hug runs its course
  Frames(29);
  EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Hug"));
  Frames(1);
  EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  Frames(1);
  EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Failed"));

  testing_support::LogCapture log;
  anim->SetInteger("Mood", 2);
  EXPECT_EQ(anim->GetInteger("Mood"), 0);
  EXPECT_TRUE(log.Contains("Mood", engine::LogLevel::Warning));
}

TEST_F(AnimatorTest, SpriteAndActiveSwitchAtKeys) {
  json root = {{"name", "Chara"},
               {"components", {{{"type", "Animator"}, {"fields", {{"states", json::parse(R"([
                 {"name": "Blink", "length": 1, "tracks": [
                   {"target": "Face", "property": "sprite", "keys": [[0, "FaceOpen"], [0.5, "FaceShut"]]},
                   {"target": "Tear", "property": "active", "keys": [[0, false], [0.75, true]]}]}])")}}}}}},
               {"children", {{{"name", "Face"}, {"components", {{{"type", "SpriteRenderer"}}}}}, {{"name", "Tear"}}}}};
  GameObject* go = engine::Instantiate(*engine::Template::FromJson(std::move(root), "chara.json"));
  ASSERT_NE(go, nullptr);
  auto* face = go->GetTransform().Find("Face")->GetGameObject().GetComponent<engine::SpriteRenderer>();
  GameObject& tear = go->GetTransform().Find("Tear")->GetGameObject();
  EXPECT_EQ(face->GetSprite(), "FaceOpen");
  EXPECT_FALSE(tear.IsActiveSelf());
  Frames(30);
  EXPECT_EQ(face->GetSprite(), "FaceShut");
  EXPECT_FALSE(tear.IsActiveSelf());
  Frames(15);
  EXPECT_TRUE(tear.IsActiveSelf());
}

struct BadAnimator {
  std::string name;
  json fields;
  std::string field;   // the field the error names
  std::string detail;  // and a word of the reason
};
void PrintTo(const BadAnimator& c, std::ostream* os) { *os << c.name; }

class AnimatorBadFields : public AnimatorTest, public ::testing::WithParamInterface<BadAnimator> {};

TEST_P(AnimatorBadFields, AreRejectedNamingTheField) {
  testing_support::LogCapture log;
  EXPECT_EQ(Make(GetParam().fields), nullptr);
  EXPECT_TRUE(log.Contains(GetParam().field, engine::LogLevel::Error));
  EXPECT_TRUE(log.Contains(GetParam().detail, engine::LogLevel::Error));
}

json States(const char* text) { return {{"states", json::parse(text)}}; }

INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorBadFields,
    ::testing::Values(
        BadAnimator{"negativeLength", States(R"([{"name": "A", "length": -1}])"), "states", "length"},
        BadAnimator{"missingLength", States(R"([{"name": "A"}])"), "states", "length"},
        BadAnimator{"misspeltField", States(R"([{"name": "A", "lenght": 1}])"), "states", "lenght"},
        BadAnimator{"duplicateName", States(R"([{"name": "A", "length": 1}, {"name": "A", "length": 1}])"), "states",
                    "twice"},
        BadAnimator{"unknownProperty",
                    States(R"([{"name": "A", "length": 1, "tracks": [{"property": "colour", "keys": [[0, 1]]}]}])"),
                    "states", "colour"},
        BadAnimator{"keyNotAPair",
                    States(R"([{"name": "A", "length": 1, "tracks": [{"property": "alpha", "keys": [[0, 1, 2]]}]}])"),
                    "states", "keys[0]"},
        BadAnimator{
            "keysOutOfOrder",
            States(R"([{"name": "A", "length": 1, "tracks": [{"property": "alpha", "keys": [[0.5, 1], [0.2, 0]]}]}])"),
            "states", "keys[1]"},
        BadAnimator{"keyPastTheEnd",
                    States(R"([{"name": "A", "length": 1, "tracks": [{"property": "alpha", "keys": [[2, 1]]}]}])"),
                    "states", "keys[0]"},
        BadAnimator{"offsetNotAVector",
                    States(R"([{"name": "A", "length": 1, "tracks": [{"property": "offset", "keys": [[0, 1]]}]}])"),
                    "states", "offset"},
        BadAnimator{"unknownNext", States(R"([{"name": "A", "length": 1, "next": "B"}])"), "states", "next"},
        BadAnimator{"unknownDefault",
                    json{{"states", json::parse(R"([{"name": "A", "length": 1}])")}, {"defaultState", "B"}},
                    "defaultState", "B"},
        BadAnimator{"transitionToNowhere",
                    json{{"states", json::parse(R"([{"name": "A", "length": 1}])")},
                         {"transitions", json::parse(R"([{"to": "B", "parameter": "State", "equals": 1}])")}},
                    "transitions", "to"},
        BadAnimator{"parameterNotAnInteger", json{{"parameters", {{"State", 1.5}}}}, "parameters", "State"}),
    [](const auto& info) { return info.param.name; });

}  // namespace

namespace {

TEST(AnimatorCodeBuiltStates, ANextStateThatDoesNotExistIsReportedNotIndexed) {
  // Regression: a code-built "next" naming no state read past the state list.
  engine::SceneManager::Init();
  engine::RegisterRenderComponents();
  engine::RegisterAnimComponents();
  testing_support::LogCapture log;
  engine::GameObject* go = engine::GameObject::Create("A");
  auto* a = go->AddComponent<engine::Animator>();
  engine::AnimState s;
  s.name = "Pop";
  s.length = 0.1f;
  s.next = "Idel";
  a->SetStates({s});
  a->Play("Pop");
  a->Advance(0.2);
  EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).name, "Pop");
  EXPECT_TRUE(log.Contains("does not exist", engine::LogLevel::Error));
  engine::SceneManager::Shutdown();
}

}  // namespace
