// The one rule for a stage's name, shared by every program and tool that takes one.
#pragma once

#include <string_view>

#include "engine/core/result.h"

namespace Vorn {

/// Succeeds when `name` can name a stage, else an error saying why. A stage name is 1 to 64 letters,
/// digits, '_' or '-', so the template's path it makes never leaves the stage folder. `vorn
/// --editor`, `vorn-stage` and the editor's own fields all apply it. Pure; any thread.
engine::Result<void> CheckStageName(std::string_view name);

/// True when CheckStageName succeeds; also the rule for the names of a stage's objects.
bool IsPlainStageName(std::string_view name);

}  // namespace Vorn
