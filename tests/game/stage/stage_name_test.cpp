// One rule for stage names: what the editor, the checker and the program all accept or refuse.
#include "game/stage/stage_name.h"

#include <gtest/gtest.h>

#include <string>

namespace Vorn {
namespace {

TEST(StageNameTest, PlainNamesPassEverythingElseIsRefusedWithItsReason) {
  const struct {
    std::string name;
    bool ok;
  } cases[] = {
      {"Stage001", true},          {"my_stage-2", true},  {std::string(64, 'a'), true},
      {"", false},                 {std::string(65, 'a'), false},
      {"../Stage001", false},      {"Sub/Stage001", false}, {"/etc/passwd", false},
      {"Stage 1", false},          {"Stage.json", false},   {std::string("St\0ge", 5), false},
      {"Stüfe", false},
  };
  for (const auto& c : cases) {
    const engine::Result<void> checked = CheckStageName(c.name);
    EXPECT_EQ(checked.IsOk(), c.ok) << c.name;
    EXPECT_EQ(IsPlainStageName(c.name), c.ok) << c.name;
    if (!checked) {
      EXPECT_NE(checked.ErrorText().find("is refused"), std::string::npos) << checked.ErrorText();
    }
  }
}

}  // namespace
}  // namespace Vorn
