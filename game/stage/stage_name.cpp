// CheckStageName: a length and a character class.
#include "game/stage/stage_name.h"

#include <algorithm>

#include "engine/core/log.h"

namespace Vorn {

// Builds the error text only on refusal, with the name clipped to keep the message short. The
// ranges are plain ASCII, so an accented letter is refused; 64 characters pass and 65 do not.
engine::Result<void> CheckStageName(std::string_view name) {
  const bool plain = !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
  if (plain) return engine::Ok();
  return engine::Error{"the stage name '" + engine::Clipped(name, 80) + "' is refused: a stage name is 1 to 64 letters, digits, '_' or '-'"};
}

bool IsPlainStageName(std::string_view name) { return CheckStageName(name).IsOk(); }

}  // namespace Vorn
