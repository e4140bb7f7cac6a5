// The game's scenes, whose member names are the names the scenes are registered under.
#pragma once

#include <cstdint>
#include <string_view>

namespace Vorn {

/// A scene of the build (32-bit values as given); None stands for any other scene.
enum class SceneName : int32_t { None = 0, Boot = 1, MainGame = 2, MainGameUi = 3 };

/// The registered scene name of a member ("MainGameUi"); "" for a value that is no member.
std::string_view ToString(SceneName scene);

/// The member whose name is exactly `name` (case matters); None for any other text.
SceneName ParseSceneName(std::string_view name);

}  // namespace Vorn
