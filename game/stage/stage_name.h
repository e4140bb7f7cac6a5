// The one rule for a stage's name, shared by every program and tool that takes one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Vorn {

/// Why `name` cannot name a stage, or nullopt when it can. A stage name is 1 to 64 letters,
/// digits, '_' or '-', so the template's path it makes never leaves the stage folder. `vorn
/// --editor`, `vorn-stage` and the editor's own fields all apply it. Pure; any thread.
std::optional<std::string> StageNameProblem(std::string_view name);

/// True when StageNameProblem finds nothing; also the rule for the names of a stage's objects.
bool IsPlainStageName(std::string_view name);

}  // namespace Vorn
