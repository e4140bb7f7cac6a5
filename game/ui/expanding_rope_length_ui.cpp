// ExpandingRopeLengthUi: the label text follows the remaining rope.
#include "game/ui/expanding_rope_length_ui.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/rx/object_streams.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/model/main_game_model.h"

namespace Vorn {

std::string MetresLabel(float metres) {
  // A dragged rope may spend a hair more than the budget; the player never sees a minus sign.
  const double shown = std::isfinite(metres) ? std::max(0.0, static_cast<double>(metres)) : 0.0;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1fm", shown);
  return buf;
}

void ExpandingRopeLengthUi::ReadFields(engine::FieldReader& reader) {
  if (auto* t = reader.Ref<engine::Text>("ropeLengthText")) ropeLengthText_ = t->GetRef<engine::Text>();
  limitColor_ = reader.Color("limitColor", engine::Color::Rgb(0xD5, 0x00, 0x00));
}

void ExpandingRopeLengthUi::SetAtLimit(bool atLimit) {
  if (atLimit == atLimit_) return;
  engine::UiImage* background = GetGameObject().GetComponent<engine::UiImage>();
  engine::Text* text = ropeLengthText_.Get();
  // The authored colours are kept on the way in, so the way out restores whatever the template says.
  if (atLimit) {
    if (background) normalBackground_ = background->GetColor();
    if (text) normalText_ = text->GetColor();
  }
  if (background) background->SetColor(atLimit ? limitColor_ : normalBackground_);
  if (text) text->SetColor(atLimit ? engine::Color::White() : normalText_);
  atLimit_ = atLimit;
}

void ExpandingRopeLengthUi::Initialize() {
  engine::Ref<engine::Text> text = ropeLengthText_;
  engine::rx::EveryValueChanged(*this, [] { return MainGameModel::Instance().RopeRestLength(); })
      .Subscribe([text](float rest) {
        if (engine::Text* t = text.Get()) t->SetText(MetresLabel(rest));
      })
      .AddTo(*this);
}

}  // namespace Vorn
