// TextHelper: one lookup when its object starts.
#include "framework/text/text_helper.h"

#include "engine/core/errors.h"
#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "framework/text/text_manager.h"

namespace KQ::Text {

void TextHelper::ReadFields(engine::FieldReader& reader) { textName_ = reader.String("textName"); }

void TextHelper::Start() {
  auto* text = GetGameObject().GetComponent<engine::Text>();
  if (!text) {
    engine::Log::Error("TextHelper on '" + GetGameObject().Name() + "' has no Text beside it");
    return;
  }
  try {
    text->SetText(TextManager::Get(textName_));
  } catch (const engine::IndexOutOfRangeError& e) {
    // A table that does not fit the screen must not take the screen down.
    engine::Log::Error("TextHelper on '" + GetGameObject().Name() + "', text '" + textName_ + "': " + e.what());
  }
}

}  // namespace KQ::Text
