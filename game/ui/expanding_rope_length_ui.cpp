// ExpandingRopeLengthUi: the label text follows the remaining rope.
#include "game/ui/expanding_rope_length_ui.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/field_reader.h"
#include "engine/rx/object_streams.h"
#include "engine/ui/text.h"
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
  if (auto* t = reader.Ref<engine::Text>("ropeLengthText")) ropeLengthText_ = t->ref<engine::Text>();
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
