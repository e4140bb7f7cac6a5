// UserSaveData: the stored format (against an independent vector), first play, and the stage flags.
#include "game/model/user_save_data.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/prefs/preference_store.h"
#include "tests/support/content_fixture.h"
#include "tests/support/engine_harness.h"

namespace Vorn {
namespace {

using testing_support::ContentFixture;
using testing_support::EngineHarness;

// Runs the save record through the preference store: Load gives the stored record or a fresh one,
// and Save is what makes IsExist true. The fixture writes the config that holds the hash key
// before any test body runs, so loading and saving find it.
class UserSaveDataTest : public ::testing::Test {
 protected:
  UserSaveDataTest() : h({content.root()}) {
    content.Write("resources/KQ.Basic.Config.json", R"({"encryptHashKey": "0123456789abcdefXYZ"})");
  }
  // Declared before h, because members are built in this order and h takes content.root(); it also
  // outlives h on destruction.
  ContentFixture content;
  EngineHarness h;
};

TEST_F(UserSaveDataTest, ReadsTheIndependentVectorUnderItsKey) {
  EXPECT_EQ(UserSaveData::SaveDataKey(), "Vm9ybi5Vc2VyU2F2ZURhdGE=");
  // A fixed stored text, not one made by Save, so a format change that still reads its own output
  // fails here.
  engine::PreferenceStore::Instance().SetString(
      UserSaveData::SaveDataKey(),
      "EBESExQVFhcYGRobHB0eH6IqxFfsOhe8FDZcMjEIdOqSVvRYuvf/rwrZKT2nZ5F43VGOHaid6wgL+Qlvk0iZ9g==");
  const UserSaveData loaded = UserSaveData::Load();
  EXPECT_EQ(loaded.StageNo(), 3);
  EXPECT_EQ(loaded.LastMasterStageNo(), 0);
  EXPECT_FALSE(loaded.IsFirstPlay());
  EXPECT_EQ(h.log().CountErrors(), 0);

  UserSaveData record;
  record.SetStageNo(3);
  // Compares text, so field order counts too, and the first-play flag is seen not to be part of
  // the record.
  EXPECT_EQ(record.ToJson().dump(), R"({"stageNo":3,"lastMasterStageNo":0})");
}

// The game manager's start-up step, twice: first run stores defaults, the next reads them.
TEST_F(UserSaveDataTest, IsFirstPlayOnlyOnTheRunThatMadeTheDefaults) {
  UserSaveData first = UserSaveData::Load();
  EXPECT_FALSE(first.IsFirstPlay()) << "a newly made record is not a first play";
  // Load on an empty store returns a record but writes nothing; only the Save below does.
  ASSERT_FALSE(UserSaveData::IsExist());
  first.SetLastStageNo(4);
  first.SetStageNo(9);
  // Puts stageNo back from 9 to 1 but leaves the 4 set above.
  first.SetDefault();
  ASSERT_TRUE(first.Save());
  EXPECT_TRUE(first.IsFirstPlay());
  EXPECT_EQ(first.StageNo(), 1);
  EXPECT_EQ(first.LastMasterStageNo(), 4) << "SetDefault leaves lastMasterStageNo";

  const UserSaveData next = UserSaveData::Load();
  EXPECT_TRUE(UserSaveData::IsExist());
  // The flag is not among the stored fields, so a record read back is never a first play.
  EXPECT_FALSE(next.IsFirstPlay());
  EXPECT_EQ(next.StageNo(), 1);
  EXPECT_EQ(next.LastMasterStageNo(), 4);
}

TEST_F(UserSaveDataTest, DamagedRecordIsReplacedByAFreshOne) {
  engine::PreferenceStore::Instance().SetString(UserSaveData::SaveDataKey(), "AAAA");
  const UserSaveData loaded = UserSaveData::Load();
  EXPECT_EQ(loaded.StageNo(), 1);
  EXPECT_EQ(loaded.LastMasterStageNo(), 0);
  EXPECT_TRUE(h.log().Contains("Load Error: Vorn.UserSaveData: ", engine::LogLevel::Error));
  // The damaged record no longer counts as existing, so the next start takes the first-run path.
  EXPECT_FALSE(UserSaveData::IsExist());
}

TEST(UserSaveDataFlagsTest, AdAndTutorialStagesAndIncrement) {
  struct Case {
    int32_t stageNo;
    bool ad, tutorial;
  };
  // Stage 1 is the tutorial and has no ad, 2 and 30 have ads, and 0 is neither, so an ad stage is
  // not simply any stage but the tutorial.
  for (const Case& c : {Case{1, false, true}, Case{2, true, false}, Case{30, true, false}, Case{0, false, false}}) {
    UserSaveData record;
    record.SetStageNo(c.stageNo);
    EXPECT_EQ(record.IsAdStage(), c.ad) << c.stageNo;
    EXPECT_EQ(record.IsTutorialStage(), c.tutorial) << c.stageNo;
  }
  UserSaveData record;
  record.IncrementStageNo();
  EXPECT_EQ(record.StageNo(), 2);
  // A hostile stored stage number at the top of the range must not overflow into negatives.
  record.SetStageNo(std::numeric_limits<int32_t>::max());
  // Stays at 2147483647. The limit has to be tested before adding, as signed overflow is undefined
  // in C++.
  record.IncrementStageNo();
  EXPECT_EQ(record.StageNo(), std::numeric_limits<int32_t>::max());
}

}  // namespace
}  // namespace Vorn
