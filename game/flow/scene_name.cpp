// Scene names to members and back.
#include "game/flow/scene_name.h"

#include "engine/core/enum_text.h"

namespace Vorn {
namespace {
constexpr auto kNames = engine::MakeEnumText<SceneName>({
    {SceneName::None, "None"},
    {SceneName::Boot, "Boot"},
    {SceneName::MainGame, "MainGame"},
    {SceneName::MainGameUi, "MainGameUi"},
});
}  // namespace

std::string_view ToString(SceneName scene) { return kNames.Text(scene); }

SceneName ParseSceneName(std::string_view name) { return kNames.Parse(name).value_or(SceneName::None); }

}  // namespace Vorn
