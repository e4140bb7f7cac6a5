// TitleUi: the level label and the start button.
#include "game/ui/title_ui.h"

#include "engine/core/field_reader.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/model/progress_record.h"

namespace Vorn {

std::string LevelLabel(int stageNo) { return "Level " + std::to_string(stageNo); }

void TitleUi::ReadFields(engine::FieldReader& reader) {
  if (auto* b = reader.Ref<engine::Button>("startButton")) startButton_ = b->ref<engine::Button>();
  if (auto* t = reader.Ref<engine::Text>("levelText")) levelText_ = t->ref<engine::Text>();
}

void TitleUi::Initialize() {
  if (engine::Text* t = levelText_.Get()) t->SetText(LevelLabel(ProgressRecord::Live().StageNo()));
}

}  // namespace Vorn
