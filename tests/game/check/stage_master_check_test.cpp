// The master's numbering 1..N and each entry's template file.
#include "game/check/stage_master_check.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/temp_dir.h"

namespace Vorn {
namespace {

using Param = StageMaster::Param;

struct MasterCase {
  const char* what;
  std::vector<int> numbers;
  std::vector<std::string> problems;
};

void PrintTo(const MasterCase& c, std::ostream* os) { *os << c.what; }

class StageMasterNumberingTest : public ::testing::TestWithParam<MasterCase> {};

TEST_P(StageMasterNumberingTest, Problems) {
  testing_support::TempDir dir;
  std::vector<Param> entries;
  for (int no : GetParam().numbers) {
    const std::string name = "S" + std::to_string(entries.size());
    std::ofstream(dir.path() / (name + ".json")) << "{}";
    entries.emplace_back(no, name, "", false);
  }
  const StageMasterCheck check = CheckStageMaster(entries, dir.path());
  EXPECT_EQ(check.problems, GetParam().problems);
  ASSERT_EQ(check.entries.size(), entries.size());
  for (const auto& e : check.entries) EXPECT_TRUE(e.problems.empty()) << e.param.ResourceName();
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, StageMasterNumberingTest,
    ::testing::Values(MasterCase{"in order", {1, 2, 3}, {}},
                      // Play looks stages up by number, so authored order does not matter.
                      MasterCase{"shuffled", {2, 3, 1}, {}},
                      MasterCase{"empty", {}, {"the stage master has no entries"}},
                      MasterCase{"gap", {1, 2, 4}, {"stage number 4 is outside 1..3", "stage number 3 is missing"}},
                      MasterCase{"twice", {1, 2, 2}, {"stage number 2 is used 2 times", "stage number 3 is missing"}},
                      MasterCase{
                          "from zero", {0, 1}, {"stage number 0 is outside 1..2", "stage number 2 is missing"}}));

// A template counts as there when its file is, or when an asset server serves it; a refused name
// stays refused even when something claims to serve it.
TEST(StageMasterCheckTest, AnEntryWithoutItsTemplateOrWithARefusedNameIsNamed) {
  testing_support::TempDir dir;
  std::ofstream(dir.path() / "Here.json") << "{}";
  const auto served = [](const std::string& name) { return name == "Served" || name == "../Here"; };
  const StageMasterCheck check = CheckStageMaster({Param(1, "Here", "", false), Param(2, "Gone", "", false),
                                                   Param(3, "../Here", "", false), Param(4, "Served", "", false)},
                                                  dir.path(), served);
  EXPECT_TRUE(check.problems.empty());
  ASSERT_EQ(check.entries.size(), 4u);
  EXPECT_TRUE(check.entries[0].problems.empty());
  ASSERT_EQ(check.entries[1].problems.size(), 1u);
  EXPECT_NE(check.entries[1].problems[0].find("Gone.json is missing"), std::string::npos)
      << check.entries[1].problems[0];
  ASSERT_EQ(check.entries[2].problems.size(), 1u);
  EXPECT_NE(check.entries[2].problems[0].find("is refused"), std::string::npos) << check.entries[2].problems[0];
  EXPECT_TRUE(check.entries[3].problems.empty());
  // Without a server the served name is a missing file like any other.
  const StageMasterCheck local = CheckStageMaster({Param(1, "Served", "", false)}, dir.path());
  ASSERT_EQ(local.entries.size(), 1u);
  EXPECT_EQ(local.entries[0].problems.size(), 1u);
}

}  // namespace
}  // namespace Vorn
