// The program's autoplay: a headless run with the desktop services plays a stage, quits by
// itself with 0, and the game reads the next stage back as the saved one.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/prefs/preference_store.h"
#include "engine/runtime/application.h"
#include "engine/runtime/application_hooks.h"
#include "game/autoplay/autoplay.h"
#include "tests/app/program_services.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

// The hook stays for the process otherwise, and every later run would autoplay.
struct HookRemover {
  ~HookRemover() { engine::ApplicationHooks::Remove("autoplay"); }
};

TEST(AutoplayRunTest, AHeadlessAutoplayOfOneStageQuitsWithZeroAndSavesTheNext) {
  testing_support::LogCapture log;
  testing_support::TempDir dir;
  testing_support::RegisterLikeTheProgram();
  HookRemover remover;
  std::vector<std::string> lines;
  Vorn::AutoplayOptions options;
  options.stages = 1;
  options.lineSink = [&lines](const std::string& line) { lines.push_back(line); };
  Vorn::Autoplay::RegisterInProgram(options);

  engine::CommandLine c;
  c.headless = true;
  c.frames = -1;  // what the program sets for an autoplay: until it is done
  c.dataDir = dir.path().string();
  c.width = 320;
  c.height = 180;
  ASSERT_EQ(engine::Application::Run(c, {}), 0);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind("autoplay: stage 1 (Stage001) won in ", 0), 0u) << lines[0];
  EXPECT_NE(lines[1].find("1 stages, 1 won, 0 skipped, 0 error lines"), std::string::npos) << lines[1];
  EXPECT_NE(lines[1].find("saved stage 2"), std::string::npos) << lines[1];
  EXPECT_EQ(log.CountErrors(), 0);
}

// Regression: over a store that could not be written the summary still said "saved stage 2".
TEST(AutoplayRunTest, OverAStoreThatCannotBeWrittenTheSummarySaysNothingWasSaved) {
  testing_support::LogCapture log;
  testing_support::TempDir dir;
  // A folder where the database file should be: the store lives in memory.
  std::filesystem::create_directories(dir.path() / engine::PreferenceStore::kFileName);
  testing_support::RegisterLikeTheProgram();
  HookRemover remover;
  std::vector<std::string> lines;
  Vorn::AutoplayOptions options;
  options.stages = 1;
  options.lineSink = [&lines](const std::string& line) { lines.push_back(line); };
  Vorn::Autoplay::RegisterInProgram(options);
  engine::CommandLine c;
  c.headless = true;
  c.frames = -1;
  c.dataDir = dir.path().string();
  c.width = 320;
  c.height = 180;
  engine::Application::Run(c, {});
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().find("saved stage"), std::string::npos) << lines.back();
  EXPECT_NE(lines.back().find("nothing saved (the store is not writable; stage 2 was kept in memory only)"),
            std::string::npos)
      << lines.back();
}

}  // namespace
