// Scene names to members and back.
#include "game/flow/scene_name.h"

#include <array>
#include <utility>

namespace Vorn {
namespace {
constexpr std::array<std::pair<SceneName, std::string_view>, 4> kNames{{
    {SceneName::None, "None"},
    {SceneName::Boot, "Boot"},
    {SceneName::MainGame, "MainGame"},
    {SceneName::MainGameUi, "MainGameUi"},
}};
}  // namespace

std::string_view ToString(SceneName scene) {
  for (const auto& [member, text] : kNames)
    if (member == scene) return text;
  return "";
}

SceneName ParseSceneName(std::string_view name) {
  for (const auto& [member, text] : kNames)
    if (text == name) return member;
  return SceneName::None;
}

}  // namespace Vorn
