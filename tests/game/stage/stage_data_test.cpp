// Stage data: the master and the stage chosen from a saved number, the strength table, counted loads.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/engine_reset.h"
#include "engine/core/game_object.h"
#include "engine/task/task.h"
#include "game/stage/address_asset_loader.h"
#include "game/stage/master_data_manager.h"
#include "game/stage/resource_command.h"
#include "game/stage/rope_strength_asset.h"
#include "game/stage/stage_controller.h"
#include "game/stage/stage_selection.h"
#include "stage_env.h"
#include "tests/support/content_fixture.h"
#include "tests/support/engine_harness.h"

namespace Vorn::stage_test {
namespace {

using Param = StageMaster::Param;

// --- the strength table -------------------------------------------------------------------

struct StrengthCase {
  std::vector<RopeStrengthAsset::RopeStrengthInfo> table;
  float length, strength;
};

class StrengthTest : public ::testing::TestWithParam<StrengthCase> {};

TEST_P(StrengthTest, StepFunctionOverThresholds) {
  const RopeStrengthAsset asset(GetParam().table);
  EXPECT_FLOAT_EQ(asset.GetStrengthFromLength(GetParam().length), GetParam().strength);
}

const std::vector<RopeStrengthAsset::RopeStrengthInfo> kTable = {{0, 100}, {5, 60}, {8, 40}};
INSTANTIATE_TEST_SUITE_P(Cases, StrengthTest,
                         ::testing::Values(StrengthCase{kTable, 4, 100}, StrengthCase{kTable, 5, 60},
                                           StrengthCase{kTable, 9, 40}, StrengthCase{kTable, 0, 100},
                                           StrengthCase{{{3, 50}}, 2, 50}, StrengthCase{{}, 4, 0},
                                           // Out of order in the list; equal thresholds keep list order.
                                           StrengthCase{{{8, 40}, {0, 100}, {5, 60}}, 6, 60},
                                           StrengthCase{{{5, 60}, {5, 70}}, 6, 60},
                                           // Below every threshold: the last listed of the smallest.
                                           StrengthCase{{{5, 60}, {5, 70}}, 1, 70}));

// --- the master and the stage choice ----------------------------------------------------

class MasterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h_ = std::make_unique<testing_support::EngineHarness>();
    auto* go = engine::GameObject::Create("Master");
    master_ = go->AddComponent<MasterDataManager>();
    master_->SetStageMaster(StageMaster(
        {Param(1, "S1", "", false), Param(2, "S2", "", true), Param(3, "S3", "", true), Param(5, "S5", "", false)}));
  }
  std::unique_ptr<testing_support::EngineHarness> h_;
  MasterDataManager* master_ = nullptr;
};

TEST_F(MasterTest, LooksUpByNumber) {
  ASSERT_NE(master_->GetStageMasterByStageNo(3), nullptr);
  EXPECT_EQ(master_->GetStageMasterByStageNo(3)->ResourceName(), "S3");
  EXPECT_EQ(master_->GetStageMasterByStageNo(4), nullptr);
}

TEST_F(MasterTest, RandomPicksAreRandomStagesOtherThanTheExcludedOne) {
  std::set<std::string> seen;
  for (int i = 0; i < 60; ++i) seen.insert(master_->GetRandomNormalStage(2)->ResourceName());
  EXPECT_EQ(seen, std::set<std::string>{"S3"});
  for (int i = 0; i < 60; ++i) seen.insert(master_->GetRandomNormalStage(0)->ResourceName());
  EXPECT_EQ(seen, (std::set<std::string>{"S2", "S3"}));
}

TEST_F(MasterTest, WithOnlyTheExcludedRandomStageAnyStageIsPicked) {
  master_->SetStageMaster(StageMaster({Param(1, "S1", "", false), Param(2, "S2", "", true)}));
  std::set<std::string> seen;
  for (int i = 0; i < 80; ++i) seen.insert(master_->GetRandomNormalStage(2)->ResourceName());
  EXPECT_EQ(seen, (std::set<std::string>{"S1", "S2"}));
  master_->SetStageMaster(StageMaster());
  EXPECT_EQ(master_->GetRandomNormalStage(0), nullptr);
}

TEST_F(MasterTest, ASetSeedRepeatsTheDrawsAndAResetDrawsAFreshLoggedSeed) {
  master_->SetStageMaster(StageMaster({Param(1, "S1", "", true), Param(2, "S2", "", true), Param(3, "S3", "", true),
                                       Param(4, "S4", "", true), Param(5, "S5", "", true)}));
  const auto draws = [&] {
    std::vector<std::string> names;
    for (int i = 0; i < 24; ++i) names.push_back(master_->GetRandomNormalStage(0)->ResourceName());
    return names;
  };
  MasterDataManager::SetRandomStageSeed(42);
  EXPECT_EQ(MasterDataManager::RandomStageSeed(), 42u);
  const std::vector<std::string> first = draws();
  MasterDataManager::SetRandomStageSeed(42);
  EXPECT_EQ(draws(), first) << "one seed, one sequence of stages";
  EXPECT_TRUE(h_->log().Contains("MasterDataManager: random stage seed 42", engine::LogLevel::Info));

  engine::EngineReset::RunAll();
  const uint64_t fresh = MasterDataManager::RandomStageSeed();
  EXPECT_TRUE(h_->log().Contains("MasterDataManager: random stage seed " + std::to_string(fresh), engine::LogLevel::Info))
      << "a run must log the seed it draws";
  engine::EngineReset::RunAll();
  EXPECT_NE(MasterDataManager::RandomStageSeed(), fresh) << "the reset kept the last run's generator";
}

struct ChoiceCase {
  const char* name;
  int32_t saved;
  const char* expected;  // "" for any random stage
  bool random;
  bool logged;
};

class ChoiceTest : public MasterTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(ChoiceTest, ASavedNumberAlwaysGivesAPlayableStage) {
  const StageChoice c = ChooseStage(*master_, GetParam().saved, 2);
  ASSERT_NE(c.param, nullptr);
  EXPECT_EQ(c.isRandom, GetParam().random);
  if (*GetParam().expected)
    EXPECT_EQ(c.param->ResourceName(), GetParam().expected);
  else
    EXPECT_EQ(c.param->ResourceName(), "S3") << "a random pick must be a random stage other than the last one";
  EXPECT_EQ(h_->log().Contains("ChooseStage", engine::LogLevel::Warning), GetParam().logged);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChoiceTest,
    ::testing::Values(ChoiceCase{"First", 1, "S1", false, false}, ChoiceCase{"Third", 3, "S3", false, false},
                      ChoiceCase{"Zero", 0, "S1", false, true}, ChoiceCase{"Negative", -7, "S1", false, true},
                      ChoiceCase{"Lowest", INT32_MIN, "S1", false, true},
                      ChoiceCase{"GapInTheMaster", 4, "", true, true}, ChoiceCase{"PastTheLast", 5, "", true, false},
                      ChoiceCase{"Huge", INT32_MAX, "", true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- counted loads ------------------------------------------------------------------------

class LoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    content_.Write("addressables/Stage/A.json", R"({"name": "A", "components": [{"type": "Vorn.StageController"}]})");
    h_ = std::make_unique<testing_support::EngineHarness>(testing_support::HarnessOptions{content_.root()});
    RegisterGameComponents();
    life_ = engine::GameObject::Create("Life");
  }
  /// Runs one counted load to its end; true when it succeeded.
  bool Load(const std::string& address) {
    auto task = AddressAssetLoader::Instance().LoadAsset<StageController>(*life_, address);
    h_->StepUntil([&] { return task.IsCompleted(); }, 10);
    return task.IsCompleted() && !task.IsFaulted() && !task.IsCanceled();
  }
  AddressAssetLoader& L() { return AddressAssetLoader::Instance(); }

  testing_support::ContentFixture content_;
  std::unique_ptr<testing_support::EngineHarness> h_;
  engine::GameObject* life_ = nullptr;
};

TEST_F(LoaderTest, CountsLoadsAndFreesOnTheLastRelease) {
  const ResourceCommand<StageController> cmd(ResourceType::Stage, "A");
  ASSERT_EQ(cmd.ResourceName(), "Stage/A");
  ASSERT_TRUE(Load("Stage/A"));
  ASSERT_TRUE(Load("Stage/A"));
  EXPECT_EQ(L().ReferenceCount("Stage/A"), 2);
  cmd.Release(false);
  EXPECT_TRUE(L().IsLoaded("Stage/A"));
  EXPECT_EQ(L().ReferenceCount("Stage/A"), 1);
  cmd.Release(false);
  EXPECT_FALSE(L().IsLoaded("Stage/A"));
  EXPECT_EQ(L().ReferenceCount("Stage/A"), 0);
  cmd.Release(false);
  EXPECT_EQ(L().ReferenceCount("Stage/A"), -1);
  EXPECT_EQ(L().GetDebugLogs(), "[LoadedData]\n\n[ReferenceCount]\nStage/A : -1\n");
}

TEST_F(LoaderTest, AForcedReleaseFreesAtOnceAndKeepsTheCount) {
  ASSERT_TRUE(Load("Stage/A"));
  L().Release("Stage/A", true);
  EXPECT_FALSE(L().IsLoaded("Stage/A"));
  EXPECT_EQ(L().ReferenceCount("Stage/A"), 1);
  EXPECT_EQ(engine::AddressedContent::LiveHandleCount(), 0) << "the package still holds the freed asset";
  L().Release("Stage/A", false);
  EXPECT_EQ(L().ReferenceCount("Stage/A"), 0);
}

TEST_F(LoaderTest, ASecondLoadOfAnAddressHoldsNoExtraPackageHandle) {
  ASSERT_TRUE(Load("Stage/A"));
  ASSERT_TRUE(Load("Stage/A"));
  EXPECT_EQ(engine::AddressedContent::LiveHandleCount(), 1);
  EXPECT_EQ(L().GetDebugLogs(), "[LoadedData]\nStage/A\n\n[ReferenceCount]\nStage/A : 2\n");
}

TEST_F(LoaderTest, FailedAndCancelledLoadsCountNothing) {
  EXPECT_FALSE(Load("Stage/Missing"));
  EXPECT_EQ(L().ReferenceCount("Stage/Missing"), 0);
  EXPECT_FALSE(L().IsLoaded("Stage/Missing"));
  auto task = L().LoadAsset<StageController>(*life_, "Stage/A");
  engine::DestroyImmediate(life_);
  h_->Step(3);
  EXPECT_TRUE(task.IsCanceled());
  EXPECT_EQ(L().ReferenceCount("Stage/A"), 0);
  EXPECT_EQ(engine::AddressedContent::LiveHandleCount(), 0);
}

TEST(StageChoiceFlowTest, AMissingTemplateFallsThroughToTheNextStageThatLoads) {
  StageEnv env;
  env.SetMaster(R"({"stageNo": 1, "resourceName": "Gone"}, {"stageNo": 2, "resourceName": "Stage001"})");
  auto& h = env.Boot();
  StageLab::SetRequestedStage("");
  // The sandbox plays by name; the saved-number path is the stage manager's own.
  ASSERT_TRUE(h.LoadScene("StageLab"));
  StageManager* m = engine::FindObjectOfType<StageManager>();
  ASSERT_NE(m, nullptr);
  m->SetStageOverride("");
  auto task = m->Initialize();
  ASSERT_TRUE(h.StepUntil([&] { return task.IsCompleted(); }, 30));
  EXPECT_EQ(m->loadedStageName(), "Stage001");
  EXPECT_TRUE(h.log().Contains("'Gone' could not be loaded", engine::LogLevel::Error));
}

}  // namespace
}  // namespace Vorn::stage_test
