// Frame streams: phase order, when a new subscription starts, gating by an object's state,
// completion and unsubscription when the object is destroyed.
#include "engine/rx/frame_streams.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/rx/object_streams.h"
#include "tests/engine/rx/frame_driver.h"
#include "tests/engine/rx/recorder.h"
#include "tests/support/log_capture.h"

using engine::GameObject;
using namespace engine::rx;
using rx_test::Recorder;

namespace {

class Plain : public engine::Component {};

class FrameStreamsTest : public ::testing::Test {
 protected:
  rx_test::FrameDriver h;
};

TEST_F(FrameStreamsTest, PhasesTickInFrameOrderAndCountFromZero) {
  std::vector<std::string> got;
  CompositeDisposable subs;
  EveryFixedUpdate().Subscribe([&](int64_t n) { got.push_back("F" + std::to_string(n)); }).AddTo(subs);
  EveryUpdate().Subscribe([&](int64_t n) { got.push_back("U" + std::to_string(n)); }).AddTo(subs);
  EveryLateUpdate().Subscribe([&](int64_t n) { got.push_back("L" + std::to_string(n)); }).AddTo(subs);
  h.Step(2);
  EXPECT_EQ(got, (std::vector<std::string>{"F0", "U0", "L0", "F1", "U1", "L1"}));
  subs.Dispose();
  h.Step();
  EXPECT_EQ(got.size(), 6u);
}

TEST_F(FrameStreamsTest, ASubscriptionMadeDuringTheUpdatePassStartsNextFrame) {
  std::vector<int64_t> innerFrames;
  Disposable inner;
  auto outer = EveryUpdate().First().Subscribe(
      [&] { inner = EveryUpdate().Subscribe([&] { innerFrames.push_back(engine::Time::FrameCount()); }); });
  h.Step();
  EXPECT_TRUE(innerFrames.empty());
  h.Step();
  EXPECT_EQ(innerFrames, (std::vector<int64_t>{1}));
  inner.Dispose();
}

TEST_F(FrameStreamsTest, ComponentStreamsTickOnlyWhileActiveAndEnabled) {
  GameObject* go = GameObject::Create("A");
  auto* c = go->AddComponent<Plain>();
  Recorder<Unit> update(UpdateAsObservable(*c));
  Recorder<Unit> late(LateUpdateAsObservable(*c));
  Recorder<Unit> fixed(FixedUpdateAsObservable(*c));
  Recorder<Unit> object(UpdateAsObservable(*go));
  h.Step();
  c->SetEnabled(false);
  h.Step();  // disabled component: only the object stream ticks
  c->SetEnabled(true);
  go->SetActive(false);
  h.Step();  // inactive object: nothing ticks
  go->SetActive(true);
  h.Step();
  EXPECT_EQ(update.values.size(), 2u);
  EXPECT_EQ(late.values.size(), 2u);
  EXPECT_EQ(fixed.values.size(), 2u);
  EXPECT_EQ(object.values.size(), 3u);
}

TEST_F(FrameStreamsTest, ComponentStreamsCompleteWhenTheObjectIsDestroyed) {
  GameObject* go = GameObject::Create("A");
  auto* c = go->AddComponent<Plain>();
  Recorder<Unit> update(UpdateAsObservable(*c));
  Recorder<Unit> destroyed(OnDestroyAsObservable(*c));
  h.Step();
  engine::Destroy(go);
  h.Step();  // the destroy happens at the end of this frame; no update once it is requested
  EXPECT_EQ(update.values.size(), 1u);
  EXPECT_TRUE(update.completed);
  EXPECT_EQ(destroyed.values.size(), 1u);
  EXPECT_TRUE(destroyed.completed);
}

TEST_F(FrameStreamsTest, AddToComponentEndsTheSubscriptionAndReleasesItsHandler) {
  GameObject* go = GameObject::Create("A");
  auto* c = go->AddComponent<Plain>();
  int ticks = 0;
  auto held = std::make_shared<int>(0);
  std::weak_ptr<int> weak = held;
  EveryUpdate().Subscribe([&ticks, held] { ++ticks; }).AddTo(*c);
  held.reset();
  h.Step();
  engine::Destroy(go);
  h.Step();
  h.Step();
  EXPECT_EQ(ticks, 2) << "ticks until the end of the frame that destroys the object";
  EXPECT_TRUE(weak.expired());
}

TEST_F(FrameStreamsTest, LifetimeStreamsOfAnEndedLifetimeCompleteAtOnce) {
  auto life = engine::Lifetime::Create();
  life.End();
  Recorder<Unit> frames(FrameStreamOf(engine::FramePhase::Update, life));
  Recorder<Unit> ended(OnEndAsObservable(life));
  h.Step();
  EXPECT_TRUE(frames.values.empty());
  EXPECT_TRUE(frames.completed);
  EXPECT_EQ(ended.values.size(), 1u);
  EXPECT_TRUE(ended.completed);
}

TEST_F(FrameStreamsTest, AFailingHandlerIsLoggedAndTheOthersStillRun) {
  testing_support::LogCapture log;
  int others = 0;
  auto bad = EveryUpdate().Subscribe([] { throw std::runtime_error("handler broke"); });
  auto good = EveryUpdate().Subscribe([&] { ++others; });
  h.Step(2);
  EXPECT_EQ(others, 2);
  EXPECT_TRUE(log.Contains("handler broke", engine::LogLevel::Exception));
  bad.Dispose();
  good.Dispose();
}

}  // namespace
