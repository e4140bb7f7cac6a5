// SceneName: member texts are the registered scene names, and anything else parses as None.
#include "game/flow/scene_name.h"

#include <gtest/gtest.h>

namespace Vorn {
namespace {

TEST(SceneNameTest, TextAndParseAgree) {
  const std::pair<SceneName, const char*> members[] = {{SceneName::None, "None"},
                                                       {SceneName::Boot, "Boot"},
                                                       {SceneName::MainGame, "MainGame"},
                                                       {SceneName::MainGameUi, "MainGameUi"}};
  for (const auto& [member, text] : members) {
    EXPECT_EQ(ToString(member), text);
    EXPECT_EQ(ParseSceneName(text), member);
  }
  for (const char* other : {"", "maingame", "MainGame ", "Title", "2"})
    EXPECT_EQ(ParseSceneName(other), SceneName::None) << other;
}

}  // namespace
}  // namespace Vorn
