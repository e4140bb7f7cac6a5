// VornCustomCharacterController: the look switch.
#include "game/stage/vorn_custom_character_controller.h"

#include "engine/anim/animator.h"
#include "engine/core/field_reader.h"

namespace Vorn {

void VornCustomCharacterController::ReadFields(engine::FieldReader& reader) {
  charaType_ = static_cast<CharaType>(reader.Int("charaType", static_cast<int>(charaType_)));
  if (auto* go = reader.Object("smallCharaObj")) small_.charaObj = go->GetRef();
  if (auto* go = reader.Object("tallCharaObj")) tall_.charaObj = go->GetRef();
  small_.avatar = reader.String("smallAvatar");
  tall_.avatar = reader.String("tallAvatar");
  if (auto* a = reader.Ref<engine::Animator>("animator")) animator_ = a->GetRef<engine::Animator>();
}

void VornCustomCharacterController::ActivateProperObject() {
  if (!animator_)
    if (auto* a = GetGameObject().GetComponentInChildren<engine::Animator>(true))
      animator_ = a->GetRef<engine::Animator>();
  small_.SetActive(IsCharaSmall());
  tall_.SetActive(IsCharaTall());
  // Our animator animates by object paths and has no rigs: the avatar is kept as the name the
  // chosen rig goes by, for the character checker to show.
  currentAvatar_ = IsCharaSmall() ? small_.Avatar() : tall_.Avatar();
}

}  // namespace Vorn
