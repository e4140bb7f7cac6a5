// AnimatorExtension: when the state-end wait emits, when it ends without a value, and bad states.
#include "game/flow/animator_extension.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "tests/support/engine_harness.h"

namespace Vorn {
namespace {

using testing_support::EngineHarness;

engine::AnimState State(const char* name, bool loop = false) {
  engine::AnimState state;
  state.name = name;
  state.length = 0.5f;
  state.loop = loop;
  return state;
}

// Half-second states: 30 frames of 1/60 s each.
class AnimatorExtensionTest : public ::testing::Test {
 protected:
  AnimatorExtensionTest() {
    object = engine::GameObject::Create("Animated");
    animator = object->AddComponent<engine::Animator>();
    animator->SetStates({State("Idle", true), State("Show"), State("Hide")});
    animator->Play("Idle");
  }

  // Subscribes and records the outcome.
  void Watch(const engine::rx::Observable<engine::AnimatorStateInfo>& stream) {
    stream.Subscribe([this](const engine::AnimatorStateInfo& info) { values.push_back(info); },
                     [this](std::exception_ptr) { failed = true; }, [this] { completed = true; });
  }

  EngineHarness h;
  engine::GameObject* object = nullptr;
  engine::Animator* animator = nullptr;
  std::vector<engine::AnimatorStateInfo> values;
  bool completed = false;
  bool failed = false;
};

TEST_F(AnimatorExtensionTest, PlayEmitsOnceWhenTheStateHasPlayedThrough) {
  Watch(AnimatorExtension::PlayAsObservable(*animator, "Show"));
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Show")) << "Play starts at once";
  h.Step(30);
  EXPECT_TRUE(values.empty()) << "29 frames of 1/60 s have advanced 0.483 s by the check of frame 30";
  h.Step();
  ASSERT_EQ(values.size(), 1u);
  EXPECT_TRUE(values[0].IsName("Show"));
  EXPECT_GE(values[0].normalizedTime, 1.0f);
  EXPECT_TRUE(completed);
  h.Step(40);
  EXPECT_EQ(values.size(), 1u);
}

TEST_F(AnimatorExtensionTest, ANamedWaitStartsOnlyOnceThatStateIsCurrent) {
  Watch(AnimatorExtension::EndAsObservable(*animator, "Show"));
  h.Step(60);  // Idle loops past normalised time 1: not the named state, so no end
  EXPECT_TRUE(values.empty());
  animator->Play("Show");
  h.Step(31);
  ASSERT_EQ(values.size(), 1u);
  EXPECT_TRUE(values[0].IsName("Show"));
}

TEST_F(AnimatorExtensionTest, ANamedWaitEndsWhenAnotherStateReplacesIt) {
  Watch(AnimatorExtension::PlayAsObservable(*animator, "Show"));
  h.Step(5);
  animator->Play("Hide");
  h.Step();
  ASSERT_EQ(values.size(), 1u);
  EXPECT_TRUE(values[0].IsName("Hide"));
  EXPECT_LT(values[0].normalizedTime, 1.0f);
}

TEST_F(AnimatorExtensionTest, AnUnnamedWaitEndsWithTheCurrentState) {
  Watch(AnimatorExtension::EndAsObservable(*animator));
  h.Step(31);
  ASSERT_EQ(values.size(), 1u);
  EXPECT_TRUE(values[0].IsName("Idle"));
}

TEST_F(AnimatorExtensionTest, AWaitCompletesWithoutAValueWhenTheAnimatorStops) {
  Watch(AnimatorExtension::PlayAsObservable(*animator, "Show"));
  h.Step(5);
  object->SetActive(false);
  h.Step();
  EXPECT_TRUE(values.empty());
  EXPECT_TRUE(completed);
}

TEST_F(AnimatorExtensionTest, AWaitCompletesWithoutAValueWhenTheAnimatorIsDestroyed) {
  Watch(AnimatorExtension::PlayAsObservable(*animator, "Show"));
  engine::Destroy(object);
  h.Step();
  EXPECT_TRUE(values.empty());
  EXPECT_TRUE(completed);
}

TEST_F(AnimatorExtensionTest, AWaitSkipsFramesBeforeTheAnimatorIsInitialised) {
  engine::GameObject* later = engine::GameObject::Create("Later");
  later->SetActive(false);
  auto* fresh = later->AddComponent<engine::Animator>();
  fresh->SetStates({State("Show")});
  Watch(AnimatorExtension::EndAsObservable(*fresh));
  h.Step(3);
  EXPECT_FALSE(completed) << "an animator not yet initialised is waited for, not given up on";
  later->SetActive(true);  // enabling starts the default state
  h.Step(31);
  ASSERT_EQ(values.size(), 1u);
  EXPECT_TRUE(values[0].IsName("Show"));
}

// Guards the hang a missing state would cause: the named wait would skip frames for good.
TEST_F(AnimatorExtensionTest, PlayingAMissingStateFailsAtOnce) {
  Watch(AnimatorExtension::PlayAsObservable(*animator, "Missing"));
  EXPECT_TRUE(failed);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

}  // namespace
}  // namespace Vorn
