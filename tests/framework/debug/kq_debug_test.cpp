// The debug log: nothing outside debug mode (not even the text is made), line forms, entries,
// the viewer's text and registration with the viewer.
#include "framework/debug/kq_debug.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "engine/core/find.h"
#include "framework/debug/log_viewer.h"
#include "tests/framework/debug/debug_mode_scope.h"
#include "tests/support/engine_harness.h"

namespace {

using KQ::KQDebug;
using testing_support::DebugModeScope;
using testing_support::EngineHarness;

// Counts how often a log asked for its text.
struct Probe {
  int* reads;
};
std::ostream& operator<<(std::ostream& out, const Probe& probe) {
  ++*probe.reads;
  return out << "probe";
}

TEST(KQDebugTest, OutsideDebugModeNothingIsCollectedNorTextMadeNorViewerCreated) {
  EngineHarness h;
  DebugModeScope off(false);
  int reads = 0;
  KQDebug::Log("x");
  KQDebug::LogWarning(Probe{&reads});
  KQDebug::LogErrorFormat("{0}", Probe{&reads});
  KQDebug::LogKey("a", 1);
  KQDebug own("Own", true);
  own.AddLog(Probe{&reads});
  own.AddLine();
  EXPECT_EQ(reads, 0) << "the text is made only after the one flag check";
  EXPECT_TRUE(KQDebug::basicLogObject().Logs().empty());
  EXPECT_TRUE(KQDebug::basicLogObject().KeyLogs().empty());
  EXPECT_TRUE(own.Logs().empty());
  EXPECT_EQ(KQ::LogViewer::Instance(), nullptr);
  EXPECT_EQ(engine::FindGameObject("KQ.LogViewer"), nullptr);
}

TEST(KQDebugTest, LineFormsOfTheBasicLog) {
  EngineHarness h;
  DebugModeScope on(true);
  KQDebug::Log("plain");
  KQDebug::LogWarning("careful");
  KQDebug::LogError(std::runtime_error("broken"));
  KQDebug::LogFormat("{0} of {1}", 3, "seven");
  KQDebug::LogWarningFormat("{{literal}} {0}", true);
  KQDebug::LogErrorFormat("{1}{0}", "b", 2.5);
  KQDebug::basicLogObject().AddLine();
  const auto logs = KQDebug::basicLogObject().Logs();
  const std::vector<std::string> expected = {"plain",
                                             "<color=yellow>careful</color>",
                                             "<color=red>std::runtime_error: broken</color>",
                                             "3 of seven",
                                             "<color=yellow>{literal} True</color>",
                                             "<color=red>2.5b</color>",
                                             std::string(57, '-')};
  EXPECT_EQ(std::vector<std::string>(logs.begin(), logs.end()), expected);
  EXPECT_EQ(KQDebug::basicLogObject().LogString(),
            "plain\n<color=yellow>careful</color>\n"
            "<color=red>std::runtime_error: broken</color>\n3 of seven\n"
            "<color=yellow>{literal} True</color>\n<color=red>2.5b</color>\n" +
                std::string(57, '-'));
}

TEST(KQDebugTest, AKeyWrittenAgainReplacesItsValue) {
  EngineHarness h;
  DebugModeScope on(true);
  KQDebug log("Keys", false);
  log.AddKey("a", 1);
  log.AddKey("b", "x");
  log.AddKey("a", 2);
  using Entries = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(log.KeyLogs(), (Entries{{"a", "2"}, {"b", "x"}}));
}

TEST(KQDebugTest, OutputHasOnlyTheSectionsThatHoldSomething) {
  EngineHarness h;
  DebugModeScope on(true);
  const std::string rule(57, '=');
  KQDebug log("Net", false);
  EXPECT_EQ(log.Output(), "LogName: Net\n");
  log.AddKey("url", "http://x");
  EXPECT_EQ(log.Output(), "LogName: Net\n" + rule + "\nurl: http://x\n");
  log.AddLog("one");
  log.AddLog("two");
  EXPECT_EQ(log.Output(), "LogName: Net\n" + rule + "\nurl: http://x\n" + rule + "\none\ntwo");
  log.Clear();
  EXPECT_EQ(log.Output(), "LogName: Net\n");
}

TEST(KQDebugTest, ClearWorksOutsideDebugModeToo) {
  EngineHarness h;
  KQDebug log("L", false);
  {
    DebugModeScope on(true);
    log.AddLog("kept");
  }
  DebugModeScope off(false);
  ASSERT_EQ(log.Logs().size(), 1u);
  log.Clear();
  EXPECT_TRUE(log.Logs().empty());
}

TEST(KQDebugTest, AShownLogInDebugModeMakesTheViewerAndRegisters) {
  EngineHarness h;
  DebugModeScope on(true);
  KQDebug hidden("Hidden", false);
  EXPECT_EQ(KQ::LogViewer::Instance(), nullptr);
  {
    KQDebug shown("Shown", true);
    KQ::LogViewer* viewer = KQ::LogViewer::Instance();
    ASSERT_NE(viewer, nullptr);
    ASSERT_EQ(viewer->DebugList().size(), 2u);
    EXPECT_EQ(viewer->DebugList()[0], &KQDebug::basicLogObject()) << "the basic log is listed first";
    EXPECT_EQ(viewer->DebugList()[1], &shown);
    EXPECT_EQ(viewer->ShowLog(), &KQDebug::basicLogObject());
    EXPECT_FALSE(viewer->IsShowLog()) << "closed at start";
  }
  ASSERT_NE(KQ::LogViewer::Instance(), nullptr);
  EXPECT_EQ(KQ::LogViewer::Instance()->DebugList().size(), 1u) << "a gone log leaves the list";
}

TEST(KQDebugTest, NullCStringIsACallerError) {
  EngineHarness h;
  DebugModeScope on(true);
  const char* nothing = nullptr;
  EXPECT_THROW(KQDebug::Log(nothing), engine::ArgumentNullError);
}

// The analytics completion logs from a worker while the main thread logs and reads.
TEST(KQDebugTest, LoggingFromAWorkerWhileTheMainThreadLogsLosesNoLine) {
  EngineHarness h;
  DebugModeScope on(true);
  std::thread worker([] {
    for (int i = 0; i < 500; ++i) KQDebug::Log("w");
  });
  for (int i = 0; i < 500; ++i) {
    KQDebug::LogKey("k", i);
    KQDebug::Log("m");
    (void)KQDebug::basicLogObject().Output();
  }
  worker.join();
  EXPECT_EQ(KQDebug::basicLogObject().Logs().size(), 1000u);
}

}  // namespace
