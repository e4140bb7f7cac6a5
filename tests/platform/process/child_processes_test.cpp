// Children side by side: each one's output and exit code come back in the order asked, whatever
// order they end in.
#include "platform/process/desktop_processes.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace platform {
namespace {

std::vector<std::string> Sh(const std::string& script) { return {"/bin/sh", "-c", script}; }

TEST(ChildProcessesTest, ResultsComeBackInCommandOrder) {
  // The first ends last: its result must still be first.
  const std::vector<ChildResult> r = DesktopProcesses().RunAll(
      {Sh("sleep 0.3; echo first"), Sh("echo second; exit 3"), Sh("kill -TERM $$"), {"/nonexistent/tool"}}, 2);
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[0].output, "first\n");
  EXPECT_EQ(r[0].exitCode, 0);
  EXPECT_EQ(r[1].output, "second\n");
  EXPECT_EQ(r[1].exitCode, 3);
  EXPECT_EQ(r[2].exitCode, 128 + 15) << "a signal is 128 + its number";
  EXPECT_NE(r[3].exitCode, 0) << "a program that is not there";
}

TEST(ChildProcessesTest, OutputLongerThanAPipeIsKeptWhole) {
  const std::vector<ChildResult> r = DesktopProcesses().RunAll({Sh("yes x | head -c 200000")}, 1);
  ASSERT_EQ(r.size(), 1u);
  std::string expected;
  while (expected.size() < 200000) expected += "x\n";
  EXPECT_EQ(r[0].output.size(), 200000u);
  EXPECT_TRUE(r[0].output == expected) << "the output came back out of order or damaged";
}

std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(ChildProcessesTest, OneChildWritesItsOutputToTheFileAndIsCollected) {
  const std::filesystem::path out =
      std::filesystem::temp_directory_path() / ("vorn-child-test-" + std::to_string(::getpid()) + ".out");
  DesktopProcesses processes;
  auto child = processes.Start(Sh("echo hello; echo noise >&2; exit 4"), out);
  ASSERT_TRUE(child) << child.ErrorText();
  EXPECT_EQ((*child)->Wait(), 4);
  EXPECT_EQ((*child)->Poll(), 4) << "an ended child keeps its exit code";
  EXPECT_EQ(ReadAll(out), "hello\n") << "standard error goes nowhere, standard output to the file";
  std::filesystem::remove(out);
  EXPECT_FALSE(processes.Start({}, out)) << "an empty command starts nothing";
}

TEST(ChildProcessesTest, DroppingARunningChildStopsAndReapsIt) {
  const std::filesystem::path out =
      std::filesystem::temp_directory_path() / ("vorn-child-stop-" + std::to_string(::getpid()) + ".out");
  DesktopProcesses processes;
  auto child = processes.Start(Sh("echo $$; exec sleep 30"), out);
  ASSERT_TRUE(child) << child.ErrorText();
  std::string pidText;
  for (int i = 0; i < 500 && pidText.find('\n') == std::string::npos; ++i) {
    usleep(10000);
    pidText = ReadAll(out);
  }
  const pid_t pid = static_cast<pid_t>(std::stol(pidText));
  EXPECT_EQ((*child)->Poll(), std::nullopt) << "still running";
  child = engine::Error{"dropped"};  // the child goes with its handle
  EXPECT_NE(::kill(pid, 0), 0) << "the child is still there (or left unreaped) after its handle went";
  std::filesystem::remove(out);
}

TEST(ChildProcessesTest, AForkedRunStartsFromOurStateAndLeavesItAlone) {
  DesktopProcesses processes;
  int counter = 41;
  // Each copy sees 41, changes only its own, and hands back what it saw.
  for (int i = 0; i < 2; ++i) {
    const ChildResult r = processes.RunForked([&] { return std::to_string(++counter); });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output, "42");
  }
  EXPECT_EQ(counter, 41);
  std::string big(200000, 'y');
  EXPECT_EQ(processes.RunForked([&] { return big; }).output, big) << "more than a pipe holds comes back whole";
  const ChildResult killed = processes.RunForked([]() -> std::string {
    ::kill(::getpid(), SIGKILL);
    return "never";
  });
  EXPECT_EQ(killed.exitCode, 128 + SIGKILL);
  EXPECT_EQ(killed.output, "");
}

}  // namespace
}  // namespace platform
