// The resident-memory reading: the VmRSS line of a status text, and the live process's own.
#include "platform/process/desktop_processes.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

TEST(ResidentMemoryTest, ReadsTheVmRssLine) {
  const struct {
    std::string text;
    int64_t kb;
  } cases[] = {
      {"Name:\tvorn\nVmPeak:\t  900 kB\nVmRSS:\t  81234 kB\nVmData:\t 5 kB\n", 81234},
      {"VmRSS:\t7 kB", 7},
      {"VmHWM:\t  99 kB\nRssAnon:\t 12 kB\n", -1},  // no VmRSS line
      {"VmRSS:\t kB\n", -1},
      {"", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(DesktopProcesses::ParseResidentMemoryKb(c.text), c.kb) << c.text;
}

TEST(ResidentMemoryTest, TheProcessHoldsSomeMemory) { EXPECT_GT(DesktopProcesses().ResidentMemoryKb(), 0); }

}  // namespace
}  // namespace platform
