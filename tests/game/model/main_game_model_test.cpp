// MainGameModel: the rope budget's derived values, the state predicates and the operations' resets.
#include "game/model/main_game_model.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Vorn {
namespace {

// Drives the model through its setters and reads back what it derives from them. The rope has a
// total budget, a limit for one stretch, a tightened length already laid and a temporary length
// being dragged; the rest is the budget less both lengths. Apart from the identity check on
// Instance(), the tests build their own models, so none depends on state left by another.
TEST(MainGameModelTest, InstanceIsOneModelInItsCreationState) {
  MainGameModel& model = MainGameModel::Instance();
  EXPECT_EQ(&MainGameModel::Instance(), &model);
  const MainGameModel fresh;
  EXPECT_EQ(fresh.GetGameState(), GameState::Title);
  EXPECT_EQ(fresh.GetInGameState(), InGameState::WaitToAttachRope);
  EXPECT_TRUE(fresh.IsInterstitialValid());
  EXPECT_FALSE(fresh.DebugShowFingerForAdMovie());
  // Before any stage: nothing to lay.
  EXPECT_EQ(fresh.RopeRestLength(), 0.0f);
  EXPECT_FALSE(fresh.IsRopeValid());
  EXPECT_EQ(fresh.RopeExpandingMaxLength(), 0.0f);
  // The rate is the rest divided by the budget, and 0 / 0 in floating point is NaN, so callers
  // need a budget before they use it.
  EXPECT_TRUE(std::isnan(fresh.RopeLengthRate())) << "zero budget";
}

TEST(MainGameModelTest, BudgetOfTenWithALimitOfFour) {
  MainGameModel model;
  model.SetMaxRopeLength(10.0f, 4.0f);
  // The smaller of the unlaid budget and the limit for one stretch: min(10, 4) = 4.
  EXPECT_EQ(model.RopeExpandingMaxLength(), 4.0f);
  EXPECT_EQ(model.RopeLengthRate(), 1.0f);
  EXPECT_TRUE(model.IsRopeValid());
  model.AddTightenedRopeLength(5.0f);
  model.AddTightenedRopeLength(3.0f);
  EXPECT_EQ(model.TightenedRopeLength(), 8.0f);
  // Now the budget decides: 10 - 8 = 2, which is below the limit of 4.
  EXPECT_EQ(model.RopeExpandingMaxLength(), 2.0f);
  model.SetTempRopeLength(1.0f);
  // (10 - 8 - 1) / 10 = 0.1: the dragged rope counts against the rate before it is laid.
  EXPECT_FLOAT_EQ(model.RopeLengthRate(), 0.1f);
  EXPECT_EQ(model.RopeRestLength(), 1.0f);
  // Replaces the dragged length instead of adding to it: 10 - 8 - 2 = 0.
  model.SetTempRopeLength(2.0f);
  EXPECT_FALSE(model.IsRopeValid()) << "rest 0 is not strictly positive";
}

TEST(MainGameModelTest, AddTightenedRopeLengthClampsAndClearsTheDraggedRope) {
  struct Case {
    float before, add, after;
  };
  // The sum is held between 0 and the budget of 10: 8 + 5 = 13 gives 10, and 2 - 5 = -3 gives 0.
  const Case cases[] = {{0, 3, 3}, {8, 5, 10}, {2, -5, 0}, {10, 0, 10}};
  for (const Case& c : cases) {
    MainGameModel model;
    model.SetMaxRopeLength(10.0f, 4.0f);
    model.AddTightenedRopeLength(c.before);
    // Non-zero, so the 0 expected below can only come from the second add.
    model.SetTempRopeLength(1.5f);
    model.AddTightenedRopeLength(c.add);
    EXPECT_EQ(model.TightenedRopeLength(), c.after) << c.before << " + " << c.add;
    EXPECT_EQ(model.TempRopeLength(), 0.0f);
  }
  MainGameModel broken;  // a stage authored with a negative budget still gets a defined result
  // The upper bound is now below the lower bound of 0, a case std::clamp leaves undefined. The
  // upper bound has to win: 3 is raised to at least 0, then cut to -1.
  broken.SetMaxRopeLength(-1.0f, 4.0f);
  broken.AddTightenedRopeLength(3.0f);
  EXPECT_EQ(broken.TightenedRopeLength(), -1.0f);
}

TEST(MainGameModelTest, InGamePredicatesHoldOnlyWhileInGame) {
  const GameState states[] = {GameState::Title, GameState::InGame, GameState::Success, GameState::Failure};
  const InGameState steps[] = {InGameState::WaitToAttachRope, InGameState::AttachingRope, InGameState::CoolTime,
                               InGameState::PlayerStarted};
  // Runs all 16 pairs, because a step left over from play must not count outside InGame: Title
  // with AttachingRope is not attaching.
  for (GameState state : states) {
    for (InGameState step : steps) {
      MainGameModel model;
      model.SetGameState(state);
      model.SetInGameState(step);
      const bool in = state == GameState::InGame;
      EXPECT_EQ(model.IsTitle(), state == GameState::Title);
      EXPECT_EQ(model.IsInGame(), in);
      EXPECT_EQ(model.IsSuccess(), state == GameState::Success);
      EXPECT_EQ(model.IsFailure(), state == GameState::Failure);
      EXPECT_EQ(model.IsWaitToAttachRope(), in && step == InGameState::WaitToAttachRope) << ToString(state);
      EXPECT_EQ(model.IsAttachingRope(), in && step == InGameState::AttachingRope) << ToString(state);
      EXPECT_EQ(model.IsRopeAttachCoolTime(), in && step == InGameState::CoolTime) << ToString(state);
      EXPECT_EQ(model.IsPlayerStarted(), in && step == InGameState::PlayerStarted) << ToString(state);
    }
  }
}

TEST(MainGameModelTest, ResetsKeepWhatTheyShould) {
  MainGameModel model;
  model.SetGameState(GameState::Failure);
  model.SetInGameState(InGameState::PlayerStarted);
  model.SetMaxRopeLength(10.0f, 4.0f);
  model.AddTightenedRopeLength(3.0f);
  model.SetTempRopeLength(1.0f);
  model.SetInterstitialValid(false);
  model.DebugSetShowFingerForAdMovie(true);

  // Clears only the laid and dragged lengths; the budget and the limit stay for the same stage.
  model.ResetRopeLength();
  EXPECT_EQ(model.TightenedRopeLength(), 0.0f);
  EXPECT_EQ(model.TempRopeLength(), 0.0f);
  EXPECT_EQ(model.MaxRopeLength(), 10.0f);
  EXPECT_EQ(model.MaxRopeLengthAtOnce(), 4.0f);

  // Lays rope again, so the 0 after SetMaxRopeLength shows that the setter itself clears it.
  model.AddTightenedRopeLength(3.0f);
  model.SetMaxRopeLength(12.0f, 5.0f);
  EXPECT_EQ(model.TightenedRopeLength(), 0.0f) << "a new stage starts with nothing laid";

  // Goes further than ResetRopeLength: both states, the budget and the limit return to their
  // creation values.
  model.Initialize();
  EXPECT_EQ(model.GetGameState(), GameState::Title);
  EXPECT_EQ(model.GetInGameState(), InGameState::WaitToAttachRope);
  EXPECT_EQ(model.MaxRopeLength(), 0.0f);
  EXPECT_EQ(model.MaxRopeLengthAtOnce(), 0.0f);
  EXPECT_FALSE(model.IsInterstitialValid()) << "Initialize leaves the ad flag";
  EXPECT_TRUE(model.DebugShowFingerForAdMovie()) << "Initialize leaves the debug flag";
}

}  // namespace
}  // namespace Vorn
