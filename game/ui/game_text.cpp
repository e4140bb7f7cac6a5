// GameText: choosing the table of a language.
#include "game/ui/game_text.h"

#include <algorithm>

#include "engine/core/log.h"
#include "framework/text/text_list.h"
#include "framework/text/text_manager.h"

namespace Vorn {

// Checks a language code against the fixed list, loads its table and hands it to the text manager;
// both checks return before the hand-over, so a failed call leaves the current table in place.
bool GameText::IsLanguage(std::string_view code) {
  // The match is exact: "en" passes, "EN" does not.
  return std::find(std::begin(kLanguages), std::end(kLanguages), code) != std::end(kLanguages);
}

bool GameText::UseLanguage(const std::string& code) {
  if (!IsLanguage(code)) {
    engine::Log::Warning("No texts for the language '" + code + "'; the configured texts are used");
    return false;
  }
  auto table = KQ::Text::TextList::Load("Vorn.Text." + code);
  if (!table) {
    engine::Log::Warning("The text table Vorn.Text." + code + " is missing; the configured texts are used");
    return false;
  }
  KQ::Text::TextManager::SetTextData(std::move(table));
  return true;
}

}  // namespace Vorn
