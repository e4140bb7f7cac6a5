// TitleUi: the level label, the start button and the room they leave for the stage.
#include "game/ui/title_ui.h"

#include <algorithm>

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/model/progress_record.h"

namespace Vorn {

std::string LevelLabel(int stageNo) { return "Level " + std::to_string(stageNo); }

void TitleUi::ReadFields(engine::FieldReader& reader) {
  if (auto* b = reader.Ref<engine::Button>("startButton")) startButton_ = b->GetRef<engine::Button>();
  if (auto* t = reader.Ref<engine::Text>("levelText")) levelText_ = t->GetRef<engine::Text>();
}

void TitleUi::Initialize() {
  if (engine::Text* t = levelText_.Get()) t->SetText(LevelLabel(ProgressRecord::Live().StageNo()));
}

engine::UiRect TitleUi::FreeScreenRect(float margin) const {
  const auto* own = GetGameObject().GetComponent<engine::RectTransform>();
  if (!own || !GetGameObject().IsActiveInHierarchy()) return {};
  const engine::UiRect screen = own->ScreenRect();
  if (screen.IsEmpty()) return {};
  float top = screen.max.y, bottom = screen.min.y;
  for (const engine::Transform* child : GetTransform().Children()) {
    if (!child->GetGameObject().IsActiveInHierarchy()) continue;
    const auto* rect = child->GetGameObject().GetComponent<engine::RectTransform>();
    if (!rect) continue;
    const engine::UiRect r = rect->ScreenRect();
    if (r.IsEmpty()) continue;
    if (r.Center().y > screen.Center().y)
      top = std::min(top, r.min.y);
    else
      bottom = std::max(bottom, r.max.y);
  }
  return {{screen.min.x + margin, bottom + margin}, {screen.max.x - margin, top - margin}};
}

}  // namespace Vorn
