// A record whose Save() returned survives its process being killed at once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/content_paths.h"
#include "engine/prefs/preference_store.h"
#include "tests/framework/save/save_test_record.h"
#include "tests/support/temp_dir.h"

namespace KQTest {
namespace {

TEST(SaveDurabilityTest, SavedRecordSurvivesSigkillRightAfterSave) {
  testing_support::ContentFixture content;
  content.Write("resources/KQ.Basic.Config.json", kConfig);
  testing_support::TempDir data;
  const auto previousRoot = engine::ContentPaths::Root();
  engine::ContentPaths::SetRoot(content.root());
  engine::PreferenceStore::Instance().Close();  // the child alone may hold the database

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (!engine::PreferenceStore::Instance().Open(data.path())) _exit(2);
    Mixed record;
    record.count = 41;
    record.text = "kept";
    if (!record.Save()) _exit(3);
    kill(getpid(), SIGKILL);  // no destructor, no exit-time flush
    _exit(4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;

  ASSERT_TRUE(engine::PreferenceStore::Instance().Open(data.path()));
  const Mixed loaded = Mixed::Load();
  EXPECT_EQ(loaded.count, 41);
  EXPECT_EQ(loaded.text, "kept");
  engine::PreferenceStore::Instance().Close();
  engine::ContentPaths::SetRoot(previousRoot);
}

}  // namespace
}  // namespace KQTest
