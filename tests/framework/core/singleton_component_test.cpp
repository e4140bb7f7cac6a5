// SingletonComponent: registration of the first live component, CreateInstance, and clearing on destroy.
#include "framework/core/singleton_component.h"

#include <gtest/gtest.h>

#include "engine/core/find.h"
#include "tests/support/content_fixture.h"
#include "tests/support/engine_harness.h"

namespace KQTest {

class Manager : public KQ::SingletonComponent<Manager> {};

namespace {

using testing_support::ContentFixture;
using testing_support::EngineHarness;

class SingletonComponentTest : public ::testing::Test {
 protected:
  SingletonComponentTest() : h({content.root()}) {}
  ContentFixture content;
  EngineHarness h;
};

TEST_F(SingletonComponentTest, InstanceIsNullUntilAComponentExistsAndNeverCreates) {
  EXPECT_EQ(Manager::Instance(), nullptr);
  EXPECT_EQ(Manager::Instance(), nullptr);
  EXPECT_TRUE(engine::FindObjectsOfType<Manager>(true).empty());
}

TEST_F(SingletonComponentTest, CreateInstanceTwiceMakesOneNamedObjectThatSurvivesSceneLoads) {
  Manager* made = Manager::CreateInstance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(Manager::CreateInstance(), made);
  EXPECT_EQ(Manager::Instance(), made);
  EXPECT_EQ(made->GetGameObject().Name(), "KQTest.Manager");
  EXPECT_EQ(engine::FindObjectsOfType<Manager>(true).size(), 1u);

  content.Write("scenes/Next.json", R"({"objects": [{"name": "Floor"}]})");
  ASSERT_TRUE(h.LoadScene("Next"));
  EXPECT_EQ(Manager::Instance(), made);
}

TEST_F(SingletonComponentTest, FirstComponentRegistersAndASecondIsLeftAlone) {
  Manager* first = engine::GameObject::Create("A")->AddComponent<Manager>();
  Manager* second = engine::GameObject::Create("B")->AddComponent<Manager>();
  h.Step();
  EXPECT_EQ(Manager::Instance(), first);
  EXPECT_EQ(Manager::CreateInstance(), first) << "a live instance stops CreateInstance";
  EXPECT_EQ(engine::FindObjectsOfType<Manager>().size(), 2u) << "no duplicate is destroyed";

  engine::Destroy(&second->GetGameObject());
  h.Step();
  EXPECT_EQ(Manager::Instance(), first) << "destroying the other one keeps the registration";
}

TEST_F(SingletonComponentTest, DestroyingTheInstanceClearsItAndCreateInstanceMakesANewOne) {
  Manager* made = Manager::CreateInstance();
  engine::Destroy(made);
  h.Step();
  EXPECT_EQ(Manager::Instance(), nullptr);
  Manager* again = Manager::CreateInstance();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(Manager::Instance(), again);
  EXPECT_EQ(engine::FindObjectsOfType<Manager>().size(), 1u);
}

}  // namespace
}  // namespace KQTest
