// SoundEffect names.
#include "game/services/sound_effect.h"

#include "engine/core/enum_text.h"

namespace Vorn {
namespace {
constexpr auto kNames = engine::MakeEnumText<SoundEffect>({{SoundEffect::ClearSE, "ClearSE"}});
}  // namespace

std::string_view ToString(SoundEffect effect) { return kNames.Text(effect); }

}  // namespace Vorn
