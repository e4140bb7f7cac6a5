// Component hook order, activation, deferred destruction and weak handles.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/find.h"
#include "engine/core/game_object.h"
#include "tests/support/engine_harness.h"
#include "tests/support/probe_component.h"

using engine::GameObject;
using engine::Ref;
using testing_support::EngineHarness;
using testing_support::Probe;

namespace {

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { Probe::events().clear(); }
  EngineHarness h;
};

TEST_F(LifecycleTest, HooksRunInOrderAndStartWaitsForTheFrame) {
  GameObject* go = GameObject::Create("A");
  go->AddComponent<Probe>();
  EXPECT_EQ(Probe::events(), (std::vector<std::string>{"A:Awake", "A:OnEnable"}));
  h.Step();
  EXPECT_EQ(Probe::events().back(), "A:Start");
  engine::Destroy(go);
  EXPECT_EQ(Probe::events().size(), 3u) << "destroy is deferred to the end of the frame";
  h.Step();
  EXPECT_EQ(Probe::events(),
            (std::vector<std::string>{"A:Awake", "A:OnEnable", "A:Start", "A:OnDisable", "A:OnDestroy"}));
}

TEST_F(LifecycleTest, RefsReadNullOnlyAfterTheDestroyIsCarriedOut) {
  GameObject* go = GameObject::Create("A");
  Probe* p = go->AddComponent<Probe>();
  auto goRef = go->GetRef();
  auto pRef = p->GetRef<Probe>();
  bool ended = false;
  go->GetLifetime().OnEnd([&] { ended = true; });
  engine::Destroy(go);
  EXPECT_TRUE(goRef);
  EXPECT_TRUE(go->IsDestroying());
  h.Step();
  EXPECT_FALSE(goRef);
  EXPECT_FALSE(pRef);
  EXPECT_TRUE(ended);
}

TEST_F(LifecycleTest, InactiveObjectsWakeWhenActivatedAndChildrenFollowTheirParent) {
  GameObject* parent = GameObject::Create("P");
  parent->SetActive(false);
  GameObject* child = GameObject::Create("C", &parent->GetTransform());
  child->AddComponent<Probe>();
  EXPECT_TRUE(Probe::events().empty()) << "no Awake while inactive in the hierarchy";
  parent->SetActive(true);
  EXPECT_EQ(Probe::events(), (std::vector<std::string>{"C:Awake", "C:OnEnable"}));
  parent->SetActive(false);
  EXPECT_EQ(Probe::events().back(), "C:OnDisable");
  EXPECT_FALSE(child->IsActiveInHierarchy());
  EXPECT_TRUE(child->IsActiveSelf());
}

TEST_F(LifecycleTest, DisabledComponentDoesNotStartUntilEnabled) {
  GameObject* go = GameObject::Create("A");
  Probe* p = go->AddComponent<Probe>();
  p->SetEnabled(false);
  h.Step();
  EXPECT_EQ(Probe::events(), (std::vector<std::string>{"A:Awake", "A:OnEnable", "A:OnDisable"}));
  p->SetEnabled(true);
  h.Step();
  EXPECT_EQ(Probe::events().back(), "A:Start");
}

TEST_F(LifecycleTest, DestroyingAParentDestroysItsChildren) {
  GameObject* parent = GameObject::Create("P");
  GameObject* child = GameObject::Create("C", &parent->GetTransform());
  child->AddComponent<Probe>();
  auto childRef = child->GetRef();
  engine::Destroy(parent);
  h.Step();
  EXPECT_FALSE(childRef);
  EXPECT_EQ(Probe::events().back(), "C:OnDestroy");
}

TEST_F(LifecycleTest, DestroyedComponentLeavesItsObject) {
  GameObject* go = GameObject::Create("A");
  Probe* p = go->AddComponent<Probe>();
  engine::Destroy(p);
  EXPECT_EQ(go->GetComponent<Probe>(), p) << "still there until the end of the frame";
  h.Step();
  EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
  EXPECT_TRUE(go->GetRef());
}

TEST_F(LifecycleTest, ComponentQueriesSkipInactiveUnlessAsked) {
  GameObject* root = GameObject::Create("R");
  GameObject* a = GameObject::Create("A", &root->GetTransform());
  GameObject* a1 = GameObject::Create("A1", &a->GetTransform());
  GameObject* b = GameObject::Create("B", &root->GetTransform());
  Probe* pa1 = a1->AddComponent<Probe>();
  Probe* pb = b->AddComponent<Probe>();
  EXPECT_EQ(root->GetComponentInChildren<Probe>(), pa1) << "depth first";
  a->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<Probe>(), pb);
  EXPECT_EQ(root->GetComponentInChildren<Probe>(true), pa1);
  EXPECT_EQ(root->GetComponentsInChildren<Probe>().size(), 1u);
  EXPECT_EQ(root->GetComponentsInChildren<Probe>(true).size(), 2u);
  EXPECT_EQ(engine::FindObjectOfType<Probe>(), pb);
  EXPECT_EQ(a1->GetComponentInParent<engine::Transform>(), &a1->GetTransform());
}

TEST_F(LifecycleTest, KeptObjectsSurviveSingleSceneLoads) {
  GameObject* kept = GameObject::Create("Kept");
  GameObject* lost = GameObject::Create("Lost");
  engine::DontDestroyOnLoad(kept);
  auto keptRef = kept->GetRef();
  auto lostRef = lost->GetRef();
  engine::SceneManager::RegisterBuilder("Empty", [](engine::Scene&) {});
  ASSERT_TRUE(h.LoadScene("Empty"));
  EXPECT_TRUE(keptRef);
  EXPECT_FALSE(lostRef);
  EXPECT_EQ(engine::FindGameObject("Kept"), kept);
}

}  // namespace

namespace {

// A component whose hooks run test code.
class Hook : public engine::Component {
 public:
  std::function<void(Hook&)> onAwake, onDestroy;

 protected:
  void Awake() override {
    if (onAwake) onAwake(*this);
  }
  void OnDestroy() override {
    if (onDestroy) onDestroy(*this);
  }
};

TEST_F(LifecycleTest, ObjectsMadeOrDestroyedByDestroyHooksAreHandled) {
  // Regression: an object attached to a dying tree by OnDestroy kept a dangling parent, and a
  // DestroyImmediate of a sibling from OnDestroy freed an object still in the destroy order.
  GameObject* root = GameObject::Create("Root");
  GameObject* a = GameObject::Create("A", &root->GetTransform());
  GameObject* b = GameObject::Create("B", &root->GetTransform());
  Ref<GameObject> fx;
  a->AddComponent<Hook>()->onDestroy = [&](Hook& h) {
    fx = GameObject::Create("Fx", h.GetTransform().Parent())->GetRef();
    engine::DestroyImmediate(b);
  };
  auto bRef = b->GetRef();
  engine::Destroy(root);
  h.Step();
  EXPECT_FALSE(fx) << "the object made under the dying parent goes with it";
  EXPECT_FALSE(bRef);
}

TEST_F(LifecycleTest, AChildMovedOutBeforeItsParentIsDestroyedSurvives) {
  // Regression: the child stayed flagged as destroying for good, invisible and indestructible.
  GameObject* ship = GameObject::Create("Ship");
  GameObject* trail = GameObject::Create("Trail", &ship->GetTransform());
  engine::Destroy(ship);
  EXPECT_TRUE(trail->IsDestroying());
  trail->GetTransform().SetParent(nullptr);
  h.Step();
  ASSERT_EQ(engine::FindGameObject("Trail"), trail);
  EXPECT_FALSE(trail->IsDestroying());
  engine::Destroy(trail);
  h.Step();
  EXPECT_EQ(engine::FindGameObject("Trail"), nullptr);
}

TEST_F(LifecycleTest, ComponentsMadeInStartStartBeforeTheirFirstStep) {
  GameObject* go = GameObject::Create("A");
  go->AddComponent<Hook>()->onAwake = [](Hook&) {};
  h.Step();
  // A component added by a Start of this frame starts in the same pass.
  struct Spawner : engine::Component {
    void Start() override { GameObject::Create("Late")->AddComponent<Probe>(); }
  };
  GameObject::Create("S")->AddComponent<Spawner>();
  h.Step();
  EXPECT_EQ(Probe::events().back(), "Late:Start");
}

TEST_F(LifecycleTest, RemovingALaterEndCallbackFromAnEarlierOneIsHonoured) {
  engine::Lifetime l = engine::Lifetime::Create();
  int second = 0;
  bool ran = false;
  l.OnEnd([&] { l.RemoveOnEnd(second); });
  second = l.OnEnd([&] { ran = true; });
  l.End();
  EXPECT_FALSE(ran);
}

}  // namespace
