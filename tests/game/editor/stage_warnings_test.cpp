// Warnings while editing, and a recorded solution broken by pin edits.
#include "game/editor/stage_warnings.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/game/editor/editor_env.h"

namespace Vorn {
namespace {

using K = StageWarning::Kind;

StageDocument TwoPins(glm::vec2 a, glm::vec2 b) {
  StageDocument d = StageDocument::New("StageW", 1);
  // A gap before the goal, so that the cases below are about what they test.
  d.SetSize({StageItemKind::Scenery, "Ground1"}, {20, 10});
  d.Move({StageItemKind::Scenery, "Ground1"}, {-12, -8});
  d.AddPin(a);
  d.AddPin(b);
  return d;
}

std::vector<K> Kinds(const StageDocument& d) {
  std::vector<K> out;
  for (const auto& w : StageWarnings(d)) out.push_back(w.kind);
  return out;
}

TEST(StageWarnings, SoundStageHasNone) {
  std::string error;
  for (const std::string& n : editor_test::RepoStageNames()) {
    auto d = StageDocument::Load(editor_test::RepoContent(), n, &error);
    ASSERT_TRUE(d) << error;
    for (const auto& w : StageWarnings(*d)) ADD_FAILURE() << n << ": " << w.text;
  }
}

// A new stage's one ground joins start and goal; a gap, something in the way, a slope or a
// walker facing away does not.
TEST(StageWarnings, StartAndGoalJoinedWithoutARope) {
  using Edit = void (*)(StageDocument&);
  struct Case {
    const char* name;
    Edit edit;
    bool joined;
  };
  const Case cases[] = {
      {"NewStage", [](StageDocument&) {}, true},
      {"TwoPiecesEdgeToEdge",
       [](StageDocument& d) {
         d.SetSize({StageItemKind::Scenery, "Ground1"}, {22, 10});
         d.Move({StageItemKind::Scenery, "Ground1"}, {-11, -8});
         d.AddScenery(SceneryShape::Ground, {11, -5});  // 4 high: level with the first
         d.SetSize({StageItemKind::Scenery, "Ground2"}, {22, 4});
       },
       true},
      {"AGap",
       [](StageDocument& d) {
         d.SetSize({StageItemKind::Scenery, "Ground1"}, {20, 10});
         d.Move({StageItemKind::Scenery, "Ground1"}, {-12, -8});
       },
       false},
      {"AWallInTheWay",
       [](StageDocument& d) {
         d.AddScenery(SceneryShape::Wall, {0, -1});
       },
       false},
      {"ALedgeOverheadIsPassedUnder",
       [](StageDocument& d) {
         d.AddScenery(SceneryShape::Ledge, {0, 2});
       },
       true},
      {"FacingAway",
       [](StageDocument& d) {
         d.SetFacingRight({StageItemKind::StartPoint, "PlayerStartPoint"}, false);
       },
       false},
  };
  for (const Case& c : cases) {
    StageDocument d = StageDocument::New("StageJ", 1);
    c.edit(d);
    EXPECT_EQ(IsJoinedWithoutRope(d), c.joined) << c.name;
    const auto w = StageWarnings(d);
    const bool warned = std::any_of(w.begin(), w.end(), [](const StageWarning& x) {
      return x.kind == K::JoinedWithoutRope && x.text == "start and goal are joined without a rope";
    });
    EXPECT_EQ(warned, c.joined) << c.name;
  }
}

// A pin no rope within the single-rope limit can join is named; at the limit it is joined.
TEST(StageWarnings, LonelyPinsByTheSingleRopeLimit) {
  struct Case {
    float distance;
    bool lonely;
  };
  for (const Case c : {Case{8.9f, false}, Case{9.0f, false}, Case{9.1f, true}}) {
    StageDocument d = TwoPins({0, 0}, {c.distance, 0});
    const auto w = StageWarnings(d);
    EXPECT_EQ(w.size(), c.lonely ? 2u : 0u) << c.distance;
    if (c.lonely) {
      EXPECT_EQ(w[0].kind, K::LonelyPin);
      EXPECT_EQ(w[0].item->name, "Pin1");
      EXPECT_EQ(w[0].text, "Pin1: no other pin within 9 (the single-rope limit)");
    }
  }
  StageDocument d = TwoPins({0, 0}, {12, 0});
  StageNumbers n = d.Numbers();
  n.maxRopeLengthAtOnce = 12.5f;
  d.SetNumbers(n);
  EXPECT_TRUE(StageWarnings(d).empty());
}

TEST(StageWarnings, MissingPartsAndOutsideTheView) {
  StageDocument d = TwoPins({0, 0}, {2, 0});
  d.Delete({StageItemKind::Goal, "Goal"});
  d.Delete({StageItemKind::StartPoint, "PlayerStartPoint"});
  EXPECT_EQ(Kinds(d), (std::vector<K>{K::NoStartPoint, K::NoGoal}));
  d = TwoPins({0, 0}, {2, 0});
  // The view is 24 high and 24 * 1334 / 750 wide around the origin.
  d.AddPin({21.2f, 11.9f});
  d.AddPin({21.5f, 0.0f});
  d.AddScenery(SceneryShape::Ledge, {0, -14.4f});  // 1 high: its top edge at -13.9
  d.AddScenery(SceneryShape::Wall, {0, -13.9f});   // 4 high: reaches into the view
  std::vector<std::string> outside;
  for (const auto& w : StageWarnings(d))
    if (w.kind == K::OutsideView) outside.push_back(w.item->name);
  EXPECT_EQ(outside, (std::vector<std::string>{"Pin4", "Ledge1"}));
}

// Grounds are drawn on past every view; ledges alone leave bare sky at the win zoom.
TEST(StageWarnings, ViewsThatShowPastTheScenery) {
  StageDocument d = TwoPins({0, 0}, {2, 0});
  EXPECT_EQ(std::count(Kinds(d).begin(), Kinds(d).end(), K::ShowsPastScenery), 0);
  ASSERT_TRUE(d.Delete({StageItemKind::Scenery, "Ground1"}));
  d.AddScenery(SceneryShape::Ledge, {0, -3});
  std::vector<std::string> lines;
  for (const auto& w : StageWarnings(d))
    if (w.kind == K::ShowsPastScenery) lines.push_back(w.text);
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.front().find("the first view shows past the scenery on the left"), std::string::npos) << lines.front();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("the goal zoom shows past") != std::string::npos; }));
}

// A slope dragged out of shape is pointed out before a save would refuse it.
TEST(StageWarnings, SlopeOutOfShape) {
  StageDocument d = TwoPins({0, 0}, {2, 0});
  const auto slope = d.AddScenery(SceneryShape::Slope, {0, -5});
  EXPECT_TRUE(StageWarnings(d).empty());
  ASSERT_TRUE(d.AddPoint(*slope, 3, {1, 0}));  // a dent between (2, 1) and (-2, -1)
  const auto w = StageWarnings(d);
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].kind, K::BadSlope);
  EXPECT_EQ(w[0].text, "Slope1: the polygon must be convex");
}

// Regression: a table that would never tear a rope, or tear one under the character's weight,
// and two pins of one name, passed the editor without a word.
TEST(StageWarnings, WeakRopesAndTwinPins) {
  struct Case {
    std::vector<RopeStrengthRow> table;
    std::vector<std::string> texts;
  };
  const std::vector<Case> cases = {
      {{{0, 100}}, {}},
      {{{0, 1}, {5, 100}}, {}},
      {{}, {"the rope-strength table is empty: every rope gets strength 0"}},
      {{{0, 100}, {4, 0.5f}}, {"rope-strength row 2: strength 0.5 is below 1 (the stage check refuses it)"}},
  };
  for (const Case& c : cases) {
    StageDocument d = TwoPins({0, 0}, {2, 0});
    StageNumbers n = d.Numbers();
    n.ropeStrength = c.table;
    d.SetNumbers(n);
    ASSERT_EQ(d.Numbers().ropeStrength, c.table);
    std::vector<std::string> texts;
    for (const auto& w : StageWarnings(d)) texts.push_back(w.text);
    EXPECT_EQ(texts, c.texts) << c.table.size();
  }
  const StageDocument twins = editor_test::WithPinRenamed(TwoPins({0, 0}, {2, 0}), "Pin2", "Pin1");
  const auto w = StageWarnings(twins);
  ASSERT_EQ(w.size(), 1u) << w.back().text;
  EXPECT_EQ(w[0].kind, K::DuplicatePinName);
  EXPECT_EQ(w[0].text, "more than one pin is named Pin1: rename all but one");
}

// Renaming or deleting a pin breaks a solution that names it; the solution is not rewritten.
TEST(StageSolution, PinEditsFlagTheSolution) {
  StageDocument d = TwoPins({0, 0}, {3, 0});
  d.AddPin({6, 0});
  const std::vector<SolutionRope> ropes = {{"Pin1", "Pin2"}, {"Pin2", "Pin3"}};
  ASSERT_TRUE(d.SetSolution(ropes));
  EXPECT_FALSE(d.IsSolutionBroken());
  ASSERT_TRUE(d.Rename({StageItemKind::Pin, "Pin2"}, "Middle"));
  EXPECT_EQ(d.Solution(), ropes);
  EXPECT_EQ(d.BrokenSolutionRopes(), (std::vector<size_t>{0, 1}));
  EXPECT_EQ(Kinds(d), (std::vector<K>{K::BrokenSolution, K::BrokenSolution}));
  ASSERT_TRUE(d.Rename({StageItemKind::Pin, "Middle"}, "Pin2"));
  EXPECT_FALSE(d.IsSolutionBroken());
  ASSERT_TRUE(d.Delete({StageItemKind::Pin, "Pin3"}));
  EXPECT_EQ(d.BrokenSolutionRopes(), (std::vector<size_t>{1}));
  EXPECT_EQ(d.Solution(), ropes);
}

// Ropes laid in play come as pin ids in child order; they are recorded by name.
TEST(StageSolution, PinIdsBecomeNames) {
  StageDocument d = TwoPins({0, 0}, {3, 0});
  ASSERT_TRUE(d.Rename({StageItemKind::Pin, "Pin1"}, "Left"));
  auto ropes = d.SolutionFromPinIds({{2, 1}, {1, 2}});
  ASSERT_TRUE(ropes);
  EXPECT_EQ(*ropes, (std::vector<SolutionRope>{{"Pin2", "Left"}, {"Left", "Pin2"}}));
  EXPECT_FALSE(d.SolutionFromPinIds({{1, 3}}));
  EXPECT_FALSE(d.SolutionFromPinIds({{0, 1}}));
}

// A renamed object's references follow it, so the stage still loads the same way.
TEST(StageDocument, RenameCarriesReferences) {
  StageDocument d = StageDocument::New("StageR", 1);
  const auto ball = d.AddIronBall({0, 4});
  ASSERT_TRUE(d.Rename(*ball, "Heavy"));
  bool found = false;
  for (const auto& f : d.Fields({StageItemKind::IronBall, "Heavy"}))
    if (f.field == "rigidbody") found = f.json == "\"Gimmicks/Heavy\"";
  EXPECT_TRUE(found);
  ASSERT_TRUE(d.Rename({StageItemKind::StartPoint, "PlayerStartPoint"}, "Start"));
  EXPECT_TRUE(d.Has({StageItemKind::StartPoint, "Start"}));
}

}  // namespace
}  // namespace Vorn

namespace Vorn {
namespace {

// Hand-damaged data (wrong types, missing parts) reads as defaults and never throws.
TEST(StageDocument, DamagedDataReadsWithoutThrowing) {
  const std::string text = R"({"name": "S", "active": "yes", "components": [
      {"type": "Vorn.StageController", "fields": {"pinsTr": 5, "maxRopeLength": "long", "ropeStrengthAsset": 3}},
      {"type": "Vorn.StageScenery", "fields": {"pieces": [7, {"name": 1, "kind": 2, "position": "x"}]}},
      {"type": "Vorn.StageSolution", "fields": {"ropes": [["Pin1"], "x", ["A", "B"]]}}],
    "children": [{"name": "Pins", "active": 1, "children": [{"name": "Pin1", "components": [
        {"type": "Vorn.PinController"}, {"type": "CircleCollider", "fields": null}, {"type": "BoxCollider"}]}]},
      {"name": "Goal", "active": "no", "components": [{"type": "Vorn.GoalController"}]}, 12]})";
  std::string error;
  auto d = StageDocument::FromText(text, StageMaster::Param(1, "S", "", false), &error);
  ASSERT_TRUE(d) << error;
  EXPECT_EQ(d->Numbers().maxRopeLength, 20.0f);
  EXPECT_EQ(d->Solution(), (std::vector<SolutionRope>{{"A", "B"}}));
  EXPECT_EQ(d->ItemsOf(StageItemKind::Scenery).size(), 1u);
  EXPECT_FALSE(StageWarnings(*d).empty());
  EXPECT_FALSE(d->Move({StageItemKind::Scenery, "Piece1"}, {1, 1}));  // the entry that is not an object
  EXPECT_TRUE(d->Move({StageItemKind::Scenery, "Piece2"}, {1, 1}));
  EXPECT_FALSE(d->SetSize({StageItemKind::Scenery, "Piece2"}, {0, 1}));
  EXPECT_EQ(d->TemplateText(), StageDocument::FromText(d->TemplateText(), d->Master(), &error)->TemplateText());
  EXPECT_FALSE(StageDocument::FromText("[1, 2]", d->Master(), &error));
  EXPECT_FALSE(StageDocument::FromText("{\"a\": ", d->Master(), &error));
}

}  // namespace
}  // namespace Vorn

namespace Vorn {
namespace {

// The model sees what the game sees: parts the controller does not name are not there, and
// adding one names it.
TEST(StageDocument, PartsAreWhatTheControllerNames) {
  const std::string text = R"({"name": "S", "components": [{"type": "Vorn.StageController", "fields": {}}],
    "children": [{"name": "PlayerStartPoint"}, {"name": "Pins", "children": [
      {"name": "Pin1", "components": [{"type": "Vorn.PinController"}]}]}]})";
  std::string error;
  auto d = StageDocument::FromText(text, StageMaster::Param(1, "S", "", false), &error);
  ASSERT_TRUE(d) << error;
  EXPECT_TRUE(d->ItemsOf(StageItemKind::StartPoint).empty());
  EXPECT_TRUE(d->ItemsOf(StageItemKind::Pin).empty());
  ASSERT_TRUE(d->AddPin({1, 1}));
  EXPECT_EQ(d->ItemsOf(StageItemKind::Pin).size(), 2u);  // the group is named now: both pins count
  EXPECT_NE(d->TemplateText().find("\"pinsTr\": \"Pins\""), std::string::npos);
  EXPECT_FALSE(d->AddStartPoint({0, 0}));  // the name is taken by an object the field does not name
  auto bare = StageDocument::FromText(R"({"name": "S"})", StageMaster::Param(1, "S", "", false), &error);
  ASSERT_TRUE(bare);
  EXPECT_FALSE(bare->AddPin({0, 0}));
  EXPECT_FALSE(bare->AddIronBall({0, 0}));
}

}  // namespace
}  // namespace Vorn
