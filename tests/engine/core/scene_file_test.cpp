// Scenes and templates as data: loading, path references, and bad content reported by file name.
#include <gtest/gtest.h>

#include <random>

#include "engine/core/find.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/template.h"
#include "tests/support/content_fixture.h"
#include "tests/support/engine_harness.h"
#include "tests/support/probe_component.h"

using namespace engine;
using testing_support::ContentFixture;
using testing_support::EngineHarness;
using testing_support::Probe;

namespace {

const char* kLevel = R"({
  "objects": [
    {"name": "Pins", "children": [
      {"name": "Pin1", "position": [1, 2, 0], "tag": "Pin", "layer": 3},
      {"name": "Pin2", "position": [4, 2, 0], "active": false}
    ]},
    {"name": "Holder", "rotation": 90, "components": [
      {"type": "Probe", "fields": {"value": 7, "label": "hi", "target": "Pins/Pin2", "list": ["Pins/Pin1", "Pins"]}}
    ]}
  ]
})";

class SceneFileTest : public ::testing::Test {
 protected:
  SceneFileTest() : h({content.root()}) { Probe::Register(); }
  ContentFixture content;
  EngineHarness h;
};

TEST_F(SceneFileTest, LoadsObjectsFieldsAndPathReferences) {
  content.Write("scenes/Level.json", kLevel);
  ASSERT_TRUE(h.LoadScene("Level"));
  Scene* s = SceneManager::GetActiveScene();
  ASSERT_EQ(s->Name(), "Level");
  ASSERT_EQ(s->RootCount(), 2);
  Probe* p = FindObjectOfType<Probe>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->value, 7);
  EXPECT_EQ(p->label, "hi");
  ASSERT_NE(p->target, nullptr);
  EXPECT_EQ(p->target->GetGameObject().Name(), "Pin2");
  EXPECT_FALSE(p->target->GetGameObject().IsActiveSelf());
  ASSERT_EQ(p->list.size(), 2u);
  GameObject* pin1 = p->list[0];
  EXPECT_EQ(pin1->Tag(), "Pin");
  EXPECT_EQ(pin1->Layer(), 3);
  EXPECT_FLOAT_EQ(pin1->GetTransform().Position().x, 1.0f);
  EXPECT_NEAR(p->GetTransform().EulerAngles().z, 90.0f, 1e-3);
  EXPECT_EQ(h.log().CountErrors(), 0);
}

TEST_F(SceneFileTest, SceneLoadCompletesOnALaterFrameAndAdditiveKeepsTheActiveScene) {
  content.Write("scenes/Level.json", kLevel);
  content.Write("scenes/Ui.json", R"({"objects": [{"name": "Canvas"}]})");
  auto op = SceneManager::LoadSceneAsync("Level");
  EXPECT_FALSE(op->IsDone());
  h.Step();
  EXPECT_FALSE(op->IsDone()) << "applied at the end of the frame, completed at the start of the next";
  h.Step();
  EXPECT_TRUE(op->Succeeded());
  ASSERT_TRUE(h.LoadScene("Ui", true));
  EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "Level");
  EXPECT_EQ(SceneManager::GetLoadedScenes().size(), 2u);
  ASSERT_TRUE(h.LoadScene("Ui"));
  EXPECT_EQ(SceneManager::GetLoadedScenes().size(), 1u) << "single mode unloads the others";
}

TEST_F(SceneFileTest, MissingSceneFailsWithoutChangingAnything) {
  content.Write("scenes/Level.json", kLevel);
  ASSERT_TRUE(h.LoadScene("Level"));
  EXPECT_FALSE(h.LoadScene("Nope"));
  EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "Level");
  EXPECT_TRUE(h.log().Contains("Nope", LogLevel::Error));
}

struct BadCase {
  const char* what;
  const char* scene;
  const char* expectInLog;
  int survivingRoots;
};

class BadSceneTest : public SceneFileTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadSceneTest, ReportsTheFileAndSkipsTheObject) {
  content.Write("scenes/Bad.json", GetParam().scene);
  bool ok = h.LoadScene("Bad");
  EXPECT_TRUE(h.log().Contains("Bad.json", LogLevel::Error)) << GetParam().what;
  EXPECT_TRUE(h.log().Contains(GetParam().expectInLog, LogLevel::Error)) << GetParam().what;
  if (GetParam().survivingRoots >= 0) {
    ASSERT_TRUE(ok);
    EXPECT_EQ(SceneManager::GetActiveScene()->RootCount(), GetParam().survivingRoots) << GetParam().what;
  } else {
    EXPECT_FALSE(ok);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadSceneTest,
    ::testing::Values(
        BadCase{"malformed json", R"({"objects": [ {"name": "A"} )", "not valid JSON", -1},
        BadCase{"no objects list", R"({"things": []})", "objects", -1},
        BadCase{"unknown component", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}, {"name": "B"}]})",
                "unknown component type 'Nope'", 1},
        BadCase{
            "unknown field",
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"valeu": 1}}]}, {"name": "B"}]})",
            "unknown field", 1},
        BadCase{"wrong field type",
                R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"value": "x"}}]}]})",
                "expected a 32-bit integer", 0},
        BadCase{
            "broken reference",
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"target": "Gone"}}]}, {"name": "B"}]})",
            "broken reference 'Gone'", 1},
        BadCase{"reference to a skipped object",
                R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"value": "x"}}]},
                                {"name": "B", "components": [{"type": "Probe", "fields": {"target": "A"}}]}, {"name": "C"}]})",
                "refers to a skipped object", 1},
        BadCase{"bad position", R"({"objects": [{"name": "A", "position": [1, "y", 0]}, {"name": "B"}]})", "position",
                1},
        BadCase{"unknown object key", R"({"objects": [{"name": "A", "colour": 1}, {"name": "B"}]})",
                "unknown key 'colour'", 1}));

TEST_F(SceneFileTest, TemplatesInstantiateUnderAParentWithRootRelativePaths) {
  content.Write("resources/Thing.json", R"({"name": "Thing", "position": [1, 0, 0], "children": [
      {"name": "Arm", "position": [0, 1, 0]}],
      "components": [{"type": "Probe", "fields": {"target": "Arm", "list": ["."]}}]})");
  auto t = Resources::LoadTemplate("Thing");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(Resources::LoadTemplate("Thing"), t) << "cached";
  GameObject* parent = GameObject::Create("Parent");
  parent->GetTransform().SetPosition({10, 0, 0});
  Probe* a = Instantiate<Probe>(*t, &parent->GetTransform());
  Probe* b = Instantiate<Probe>(*t, &parent->GetTransform());
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a->target, b->target) << "each copy refers into itself";
  EXPECT_EQ(a->target->Parent(), &a->GetTransform());
  EXPECT_EQ(a->list.at(0), &a->GetGameObject());
  EXPECT_FLOAT_EQ(a->target->Position().x, 11.0f);
  EXPECT_FLOAT_EQ(a->target->Position().y, 1.0f);
}

TEST_F(SceneFileTest, MissingResourceIsNullWithoutAMessageButAMalformedOneIsReported) {
  EXPECT_EQ(Resources::LoadTemplate("Missing"), nullptr);
  EXPECT_FALSE(Resources::LoadJson("Missing").has_value());
  EXPECT_EQ(h.log().lines().size(), 0u);
  content.Write("resources/Broken.json", "{\"name\": ");
  EXPECT_EQ(Resources::LoadTemplate("Broken"), nullptr);
  EXPECT_TRUE(h.log().Contains("Broken.json", LogLevel::Error));
  EXPECT_EQ(Resources::LoadTemplate("../scenes/Level"), nullptr) << "names stay inside the folder";
}

TEST_F(SceneFileTest, DamagedFilesAreReportedAndTheLoaderGoesOn) {
  // Random byte damage, truncation and duplication over a valid scene: whatever comes out, the
  // loader reports and goes on.
  std::mt19937 rng(1234);
  std::string base = kLevel;
  content.Write("scenes/Level.json", kLevel);
  for (int i = 0; i < 300; ++i) {
    std::string s = base;
    int kind = i % 3;
    if (kind == 0) {
      for (int k = 0; k < 4; ++k) s[rng() % s.size()] = static_cast<char>(rng() % 128);
    } else if (kind == 1) {
      s.resize(rng() % s.size());
    } else {
      size_t at = rng() % s.size(), len = rng() % 40;
      s.insert(at, s.substr(rng() % s.size(), len));
    }
    SCOPED_TRACE(s);
    content.Write("scenes/Fuzz.json", s);
    h.log().Clear();
    const bool loaded = h.LoadScene("Fuzz");
    if (!nlohmann::json::accept(s)) {
      EXPECT_FALSE(loaded);
      EXPECT_TRUE(h.log().Contains("Fuzz.json: not valid JSON", LogLevel::Error));
    } else if (!loaded) {
      EXPECT_GT(h.log().CountErrors(), 0) << "a scene refused without a word";
    }
    auto t = Template::FromJson(nlohmann::json::parse(s, nullptr, false), "fuzz");
    Instantiate(*t);
    // And the loader goes on: the undamaged scene still loads whole.
    h.log().Clear();
    ASSERT_TRUE(h.LoadScene("Level"));
    EXPECT_EQ(h.log().CountErrors(), 0);
    ASSERT_NE(FindObjectOfType<Probe>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Probe>()->value, 7);
  }
}

}  // namespace

namespace {

TEST_F(SceneFileTest, WorldPoseInstancesWakeUnderTheirParent) {
  // Regression: with the world pose kept, the copy woke as a root and was parented afterwards.
  content.Write("resources/Fx.json", R"({"name": "Fx", "position": [3, 0, 0], "components": [{"type": "Probe"}]})");
  GameObject* parent = GameObject::Create("Parent");
  parent->GetTransform().SetPosition({10, 0, 0});
  parent->SetActive(false);
  Probe::events().clear();
  Probe* p = Instantiate<Probe>(*Resources::LoadTemplate("Fx"), &parent->GetTransform(), true);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(Probe::events().empty()) << "asleep under an inactive parent";
  EXPECT_EQ(p->GetTransform().Parent(), &parent->GetTransform());
  EXPECT_FLOAT_EQ(p->GetTransform().Position().x, 3.0f);
}

}  // namespace
