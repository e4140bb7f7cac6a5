// The pool of ready copies: free copies first, then new ones named after the class, released
// copies hidden under the pool's parent, and copies destroyed elsewhere dropped, never reached.
#include "framework/resources/preload_pool.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/component_registry.h"
#include "tests/support/engine_harness.h"

namespace {

class PooledThing : public KQ::PreloadPool<PooledThing> {
 public:
  static constexpr std::string_view FullTypeName = "Test.PooledThing";
};

class PreloadPoolTest : public ::testing::Test {
 protected:
  PreloadPoolTest() {
    engine::ComponentRegistry::Register<PooledThing>("Test.PooledThing");
    tmpl = engine::Template::FromJson(
        nlohmann::json::parse(R"({"name": "Thing", "components": [{"type": "Test.PooledThing"}]})"), "test");
    pool = PooledThing::FromTemplate(tmpl);
  }
  testing_support::EngineHarness h;
  std::shared_ptr<const engine::Template> tmpl;
  PooledThing* pool = nullptr;
};

TEST_F(PreloadPoolTest, FreeCopiesGoOutFirstThenNewOnesNamedAfterTheClass) {
  ASSERT_TRUE(pool);
  engine::GameObject* holder = engine::GameObject::Create("Holder");
  pool->Load(&holder->GetTransform(), 3, false);
  ASSERT_EQ(pool->LoadedLists().size(), 3u);
  std::vector<PooledThing*> out;
  for (int i = 0; i < 3; ++i) {
    PooledThing* copy = pool->GetInstance();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetTransform().Parent(), &holder->GetTransform());
    EXPECT_TRUE(copy->GetGameObject().IsActiveSelf());
    EXPECT_EQ(copy->Origin(), pool);
    out.push_back(copy);
  }
  PooledThing* fourth = pool->GetInstance();
  ASSERT_TRUE(fourth);
  EXPECT_EQ(fourth->GetGameObject().Name(), "Test.PooledThing(3)");
  EXPECT_EQ(fourth->GetTransform().Parent(), nullptr);
  EXPECT_EQ(pool->LoadedLists().size(), 4u);

  // A copy handed back (by itself or through the template) is hidden under the holder and the
  // next to go out.
  fourth->Release();
  EXPECT_FALSE(fourth->GetGameObject().IsActiveSelf());
  EXPECT_EQ(fourth->GetTransform().Parent(), &holder->GetTransform());
  EXPECT_EQ(pool->GetInstance(glm::vec3(1, 2, 0), glm::quat(1, 0, 0, 0)), fourth);
  EXPECT_EQ(fourth->GetTransform().Position(), glm::vec3(1, 2, 0));
  out[1]->Release(out[1]);
  EXPECT_EQ(pool->GetInstance(nullptr, true), out[1]);
  EXPECT_EQ(out[1]->GetTransform().Parent(), nullptr);

  pool->Release();  // the template hands nothing back
  pool->Release(pool);
  EXPECT_EQ(pool->LoadedLists().size(), 4u);
}

TEST_F(PreloadPoolTest, ACopyDestroyedElsewhereIsDroppedAndAnotherUsed) {
  struct Case {
    const char* what;
    int loaded;        // free copies made first
    const char* name;  // of the copy GetInstance gives after the first free one was destroyed
  };
  const Case cases[] = {
      {"another free copy is used", 2, "Thing"},
      {"none left: a new one is made", 1, "Test.PooledThing(0)"},
  };
  for (const Case& c : cases) {
    pool->UnloadAll();
    pool->Load(c.loaded, false);
    PooledThing* first = pool->GetInstance();
    engine::Ref<PooledThing> firstRef = first->GetRef<PooledThing>();
    first->Release();
    engine::Destroy(&first->GetGameObject());
    h.Step();
    ASSERT_FALSE(firstRef) << c.what;
    pool->Release(firstRef.Get());  // nothing: it is gone (and is no longer reached)
    PooledThing* next = pool->GetInstance();
    ASSERT_TRUE(next) << c.what;
    EXPECT_EQ(next->GetGameObject().Name(), c.name) << c.what;
    EXPECT_EQ(pool->LoadedLists().size(), 1u) << c.what;  // the stale record is gone
  }
  pool->UnloadAll();
  h.Step();
  EXPECT_TRUE(pool->LoadedLists().empty());
}

TEST_F(PreloadPoolTest, UnloadAllDestroysTheCopiesAndATemplateWithoutThePoolMakesNone) {
  pool->Load(2, true);
  std::vector<engine::Ref<PooledThing>> copies;
  for (const auto& s : pool->LoadedLists()) copies.push_back(s.instance);
  pool->UnloadAll();
  h.Step();
  for (const auto& c : copies) EXPECT_FALSE(c);
  auto plain = engine::Template::FromJson(nlohmann::json::parse(R"({"name": "Plain"})"), "test");
  EXPECT_EQ(PooledThing::FromTemplate(plain), nullptr);
}

}  // namespace
