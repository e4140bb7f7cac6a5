// Loading the stages of a long master: each stage with the entry the master gave, the master
// itself never read again.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "game/editor/stage_document.h"
#include "tests/game/editor/editor_env.h"

namespace Vorn {
namespace {

// Regression: `vorn-stage check` read and parsed the master again for every entry it planned, so
// a master of 10,000 entries printed nothing for minutes; it now loads each stage with its entry.
TEST(StageDocumentLoadTest, AStageLoadedWithItsMasterEntryDoesNotReadTheMaster) {
  editor_test::EditorEnv env;
  // Whatever reads the master from now on gets nothing from it (and cannot block on it).
  const std::filesystem::path masterFile = env.root() / "resources" / "MasterDataManager.json";
  std::filesystem::remove(masterFile);
  ASSERT_EQ(::mkfifo(masterFile.c_str(), 0600), 0);
  std::string error;
  const std::optional<StageDocument> d =
      StageDocument::Load(env.root(), StageMaster::Param(7, "Stage001", "the entry given", true), &error);
  ASSERT_TRUE(d) << error;
  EXPECT_EQ(d->Master().StageNo(), 7);
  EXPECT_EQ(d->Master().Comment(), "the entry given");
  EXPECT_EQ(d->LoadedName(), "Stage001");
  EXPECT_FALSE(StageDocument::Load(env.root(), StageMaster::Param(1, "../Stage001", "", false), &error));
}

}  // namespace
}  // namespace Vorn
