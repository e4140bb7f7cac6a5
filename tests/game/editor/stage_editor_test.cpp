// Edits through the editor's history: each one undoes to the exact document and redoes.
#include "game/editor/stage_editor.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "tests/game/editor/editor_env.h"

namespace Vorn {
namespace {

StageDocument Stage004() {
  std::string error;
  auto doc = StageDocument::Load(editor_test::RepoContent(), "Stage004", &error);
  EXPECT_TRUE(doc) << error;
  return *doc;
}

const StageItemRef kPin1{StageItemKind::Pin, "Pin1"};
const StageItemRef kBall{StageItemKind::IronBall, "IronBall"};
const StageItemRef kGround{StageItemKind::Scenery, "LeftGround"};
const StageItemRef kStart{StageItemKind::StartPoint, "PlayerStartPoint"};
const StageItemRef kGoal{StageItemKind::Goal, "Goal"};

struct EditCase {
  const char* name;
  std::function<bool(StageDocument&)> edit;
  // What must hold after the edit (so an edit that does the wrong thing fails too).
  std::function<bool(const StageDocument&)> after;
};

const std::vector<EditCase>& Cases() {
  static const std::vector<EditCase> cases = {
      {"add pin",
       [](StageDocument& d) {
         return d.AddPin({1, 2}).has_value();
       },
       [](const StageDocument& d) {
         return d.Item({StageItemKind::Pin, "Pin6"})->position == glm::vec2(1, 2);
       }},
      {"add iron ball",
       [](StageDocument& d) {
         return d.AddIronBall({3, 4}).has_value();
       },
       [](const StageDocument& d) {
         return d.Item({StageItemKind::IronBall, "IronBall2"})->mass == 10.0f;
       }},
      {"add ledge",
       [](StageDocument& d) {
         return d.AddScenery(SceneryShape::Ledge, {0, 0}).has_value();
       },
       [](const StageDocument& d) {
         return d.Item({StageItemKind::Scenery, "Ledge1"})->size == glm::vec2(4, 1);
       }},
      {"add slope",
       [](StageDocument& d) {
         return d.AddScenery(SceneryShape::Slope, {0, 0}).has_value();
       },
       [](const StageDocument& d) {
         return d.Item({StageItemKind::Scenery, "Slope1"})->points.size() == 3;
       }},
      {"move pin",
       [](StageDocument& d) {
         return d.Move(kPin1, {-8, -3});
       },
       [](const StageDocument& d) { return d.Item(kPin1)->position == glm::vec2(-8, -3); }},
      {"move scenery",
       [](StageDocument& d) {
         return d.Move(kGround, {-18, -8});
       },
       [](const StageDocument& d) { return d.Item(kGround)->position == glm::vec2(-18, -8); }},
      {"move goal",
       [](StageDocument& d) {
         return d.Move(kGoal, {11, -3});
       },
       [](const StageDocument& d) { return d.Item(kGoal)->position == glm::vec2(11, -3); }},
      {"pin radius", [](StageDocument& d) { return d.SetPinRadius(kPin1, 0.8f); },
       [](const StageDocument& d) { return d.Item(kPin1)->radius == 0.8f; }},
      {"scenery size",
       [](StageDocument& d) {
         return d.SetSize(kGround, {20, 9});
       },
       [](const StageDocument& d) { return d.Item(kGround)->size == glm::vec2(20, 9); }},
      {"scenery shape", [](StageDocument& d) { return d.SetSceneryShape(kGround, SceneryShape::Ledge); },
       [](const StageDocument& d) { return d.Item(kGround)->shape == SceneryShape::Ledge; }},
      {"ball mass", [](StageDocument& d) { return d.SetMass(kBall, 12.5f); },
       [](const StageDocument& d) { return d.Item(kBall)->mass == 12.5f; }},
      {"facing", [](StageDocument& d) { return d.SetFacingRight(kStart, false); },
       [](const StageDocument& d) { return !d.Item(kStart)->facingRight; }},
      {"duplicate pin", [](StageDocument& d) { return d.Duplicate(kPin1).has_value(); },
       [](const StageDocument& d) {
         return d.Item({StageItemKind::Pin, "Pin6"})->position == glm::vec2(-8.45f + 1.0f, -3.08f);
       }},
      {"duplicate ball", [](StageDocument& d) { return d.Duplicate(kBall).has_value(); },
       [](const StageDocument& d) {
         // Its own references follow its new name.
         for (const auto& f : d.Fields({StageItemKind::IronBall, "IronBall2"}))
           if (f.field == "rigidbody") return f.json == "\"Gimmicks/IronBall2\"";
         return false;
       }},
      {"delete pin",
       [](StageDocument& d) {
         return d.Delete({StageItemKind::Pin, "Pin3"});
       },
       [](const StageDocument& d) {
         return !d.Has({StageItemKind::Pin, "Pin3"}) && d.ItemsOf(StageItemKind::Pin).size() == 4;
       }},
      {"delete scenery", [](StageDocument& d) { return d.Delete(kGround); },
       [](const StageDocument& d) { return d.ItemsOf(StageItemKind::Scenery).size() == 1; }},
      {"delete start", [](StageDocument& d) { return d.Delete(kStart); },
       [](const StageDocument& d) { return d.ItemsOf(StageItemKind::StartPoint).empty(); }},
      {"delete goal", [](StageDocument& d) { return d.Delete(kGoal); },
       [](const StageDocument& d) { return d.ItemsOf(StageItemKind::Goal).empty(); }},
      {"rename pin", [](StageDocument& d) { return d.Rename(kPin1, "Left"); },
       [](const StageDocument& d) {
         return d.Has({StageItemKind::Pin, "Left"}) && !d.Has(kPin1);
       }},
      {"set field", [](StageDocument& d) { return d.SetFieldJson(kPin1, "ShapeRenderer", "color", "\"#FF0000\""); },
       [](const StageDocument& d) {
         for (const auto& f : d.Fields(kPin1))
           if (f.componentType == "ShapeRenderer" && f.field == "color") return f.json == "\"#FF0000\"";
         return false;
       }},
      {"numbers",
       [](StageDocument& d) {
         StageNumbers n = d.Numbers();
         n.maxRopeLengthAtOnce = 7.5f;
         n.ropeStrength.push_back({8, 50});
         return d.SetNumbers(n);
       },
       [](const StageDocument& d) {
         return d.Numbers().maxRopeLengthAtOnce == 7.5f && d.Numbers().ropeStrength.size() == 3;
       }},
      {"master", [](StageDocument& d) { return d.SetMaster(StageMaster::Param(4, "Stage004", "new words", false)); },
       [](const StageDocument& d) { return d.Master().Comment() == "new words" && !d.Master().IsRandom(); }},
      {"solution",
       [](StageDocument& d) {
         return d.SetSolution({{"Pin2", "Pin1"}});
       },
       [](const StageDocument& d) {
         return d.Solution() == std::vector<SolutionRope>{{"Pin2", "Pin1"}};
       }},
      {"clear solution", [](StageDocument& d) { return d.SetSolution({}); },
       [](const StageDocument& d) { return d.Solution().empty(); }},
  };
  return cases;
}

TEST(StageEditor, EveryEditUndoesExactlyAndRedoes) {
  const StageDocument original = Stage004();
  for (const EditCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    StageEditor e(original);
    ASSERT_TRUE(e.Edit(c.edit));
    ASSERT_TRUE(c.after(e.document()));
    const std::string edited = e.document().TemplateText();
    EXPECT_TRUE(e.IsDirty());
    ASSERT_TRUE(e.Undo());
    EXPECT_TRUE(e.document() == original);
    EXPECT_EQ(e.document().TemplateText(), original.TemplateText());
    EXPECT_FALSE(e.IsDirty());
    ASSERT_TRUE(e.Redo());
    EXPECT_TRUE(c.after(e.document()));
    EXPECT_EQ(e.document().TemplateText(), edited);
    EXPECT_FALSE(e.Redo());
  }
}

TEST(StageEditor, SlopePointEditsUndo) {
  StageEditor e(Stage004());
  const auto slope = e.Edit([](StageDocument& d) { return d.AddScenery(SceneryShape::Slope, {0, 0}); });
  ASSERT_TRUE(slope);
  const std::string withSlope = e.document().TemplateText();
  ASSERT_TRUE(e.Edit([&](StageDocument& d) { return d.MovePoint(*slope, 1, {3, -1}); }));
  ASSERT_TRUE(e.Edit([&](StageDocument& d) { return d.AddPoint(*slope, 3, {-2, 0.5f}); }));
  EXPECT_EQ(e.document().Item(*slope)->points, (std::vector<glm::vec2>{{-2, -1}, {3, -1}, {2, 1}, {-2, 0.5f}}));
  ASSERT_TRUE(e.Edit([&](StageDocument& d) { return d.RemovePoint(*slope, 0); }));
  // Never below three points, never past eight, never outside the list.
  EXPECT_FALSE(e.Edit([&](StageDocument& d) { return d.RemovePoint(*slope, 0); }));
  EXPECT_FALSE(e.Edit([&](StageDocument& d) { return d.MovePoint(*slope, 3, {0, 0}); }));
  for (int i = 0; i < 5; ++i)
    EXPECT_TRUE(e.Edit([&](StageDocument& d) { return d.AddPoint(*slope, 0, {0, float(i)}); }));
  EXPECT_FALSE(e.Edit([&](StageDocument& d) { return d.AddPoint(*slope, 0, {9, 9}); }));
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(e.Undo());
  EXPECT_EQ(e.document().TemplateText(), withSlope);
}

// A refused edit changes nothing and records no step.
TEST(StageEditor, RefusedEditsRecordNothing) {
  StageEditor e(Stage004());
  const std::string before = e.document().TemplateText();
  EXPECT_FALSE(e.Edit([](StageDocument& d) { return d.Move({StageItemKind::Pin, "Nope"}, {0, 0}); }));
  EXPECT_FALSE(e.Edit([](StageDocument& d) { return d.SetPinRadius(kPin1, -1.0f); }));
  EXPECT_FALSE(e.Edit([](StageDocument& d) { return d.Rename(kPin1, "Pin2"); }));
  EXPECT_FALSE(e.Edit([](StageDocument& d) { return d.Rename(kPin1, "../x"); }));
  EXPECT_FALSE(e.Edit([](StageDocument& d) { return d.AddGoal({0, 0}).has_value(); }));
  EXPECT_FALSE(e.Edit([](StageDocument& d) { return d.AddStartPoint({0, 0}).has_value(); }));
  EXPECT_FALSE(e.Edit([](StageDocument& d) { return d.SetFieldJson(kPin1, "ShapeRenderer", "color", "{bad"); }));
  EXPECT_FALSE(e.Edit([](StageDocument& d) { return d.Move(kPin1, d.Item(kPin1)->position); }));
  EXPECT_FALSE(e.CanUndo());
  EXPECT_EQ(e.document().TemplateText(), before);
}

// Over a hundred steps undo back to the start, and a new edit drops the redo list.
TEST(StageEditor, HundredsOfStepsUndo) {
  const StageDocument original = Stage004();
  StageEditor e(original);
  std::vector<std::string> texts{original.TemplateText()};
  for (int i = 1; i <= 150; ++i) {
    ASSERT_TRUE(e.Edit([&](StageDocument& d) { return d.Move(kPin1, {float(i) * 0.1f, -3}); }));
    texts.push_back(e.document().TemplateText());
  }
  EXPECT_EQ(e.UndoCount(), 150u);
  for (int i = 149; i >= 0; --i) {
    ASSERT_TRUE(e.Undo());
    ASSERT_EQ(e.document().TemplateText(), texts[static_cast<size_t>(i)]) << i;
  }
  EXPECT_FALSE(e.Undo());
  ASSERT_TRUE(e.Redo());
  ASSERT_TRUE(e.Edit([](StageDocument& d) { return d.AddPin({0, 0}).has_value(); }));
  EXPECT_FALSE(e.CanRedo());
}

TEST(StageEditor, KeepsTheLastStepsWhenFull) {
  StageEditor e(Stage004());
  for (size_t i = 0; i < StageEditor::kMaxUndoSteps + 20; ++i)
    ASSERT_TRUE(e.Edit([&](StageDocument& d) { return d.Move(kPin1, {float(i) * 0.5f, 0}); }));
  EXPECT_EQ(e.UndoCount(), StageEditor::kMaxUndoSteps);
  while (e.Undo()) {
  }
  EXPECT_EQ(e.document().Item(kPin1)->position, glm::vec2(19 * 0.5f, 0));
}

// A drag of many moves is one step; a group with no change is none.
TEST(StageEditor, GroupIsOneStep) {
  const StageDocument original = Stage004();
  StageEditor e(original);
  e.BeginGroup();
  for (int i = 0; i < 30; ++i) e.Edit([&](StageDocument& d) { return d.Move(kPin1, {float(i), 1}); });
  EXPECT_FALSE(e.Undo());  // not inside a group
  e.EndGroup();
  EXPECT_EQ(e.UndoCount(), 1u);
  ASSERT_TRUE(e.Undo());
  EXPECT_TRUE(e.document() == original);
  ASSERT_TRUE(e.Redo());
  EXPECT_EQ(e.document().Item(kPin1)->position, glm::vec2(29, 1));
  e.BeginGroup();
  e.Edit([](StageDocument& d) { return d.Move({StageItemKind::Pin, "Nope"}, {0, 0}); });
  e.EndGroup();
  EXPECT_EQ(e.UndoCount(), 1u);
  EXPECT_TRUE(e.CanRedo() == false);
}

TEST(StageEditor, RevisionRisesOnUndoAndRedo) {
  StageEditor e(Stage004());
  e.Edit([](StageDocument& d) { return d.Move(kPin1, {0, 0}); });
  const uint64_t r1 = e.document().Revision();
  e.Undo();
  const uint64_t r2 = e.document().Revision();
  e.Redo();
  EXPECT_LT(r1, r2);
  EXPECT_LT(r2, e.document().Revision());
}

TEST(StageDocument, NewNamesFollowTheHighestNumber) {
  StageDocument d = Stage004();
  ASSERT_TRUE(d.Delete({StageItemKind::Pin, "Pin5"}));
  ASSERT_TRUE(d.Rename({StageItemKind::Pin, "Pin2"}, "Pin9"));
  EXPECT_EQ(d.AddPin({0, 0})->name, "Pin10");
  EXPECT_EQ(d.AddIronBall({0, 0})->name, "IronBall2");
  EXPECT_EQ(d.AddScenery(SceneryShape::Wall, {0, 0})->name, "Wall1");
  EXPECT_EQ(d.AddScenery(SceneryShape::Wall, {0, 0})->name, "Wall2");
}

// A new stage has what a stage needs, and the items made by the editor carry the game's parts.
TEST(StageDocument, NewStageAndAddedItemsAreComplete) {
  StageDocument d = StageDocument::New("Stage100", 6);
  EXPECT_EQ(d.ItemsOf(StageItemKind::StartPoint).size(), 1u);
  EXPECT_EQ(d.ItemsOf(StageItemKind::Goal).size(), 1u);
  EXPECT_TRUE(d.ItemsOf(StageItemKind::Pin).empty());
  EXPECT_EQ(d.Master().StageNo(), 6);
  const auto pin = d.AddPin({2, 3});
  std::set<std::string> types;
  for (const auto& f : d.Fields(*pin)) types.insert(f.componentType);
  EXPECT_TRUE(types.count("ShapeRenderer") && types.count("CircleCollider"));
  EXPECT_NE(d.TemplateText().find("\"tag\": \"Pin\""), std::string::npos);
  ASSERT_TRUE(d.Delete({StageItemKind::StartPoint, "PlayerStartPoint"}));
  const auto start = d.AddStartPoint({-5, 1});
  ASSERT_TRUE(start);
  EXPECT_EQ(d.Item(*start)->position, glm::vec2(-5, 1));
  ASSERT_TRUE(d.Delete({StageItemKind::Goal, "Goal"}));
  ASSERT_TRUE(d.AddGoal({7, -3}));
  EXPECT_EQ(d.Item({StageItemKind::Goal, "Goal"})->position, glm::vec2(7, -3));
}

}  // namespace
}  // namespace Vorn
