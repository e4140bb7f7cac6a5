// Switches a character's look between its small and its tall variant.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace engine {
class Animator;
}

namespace Vorn {

/// Fields: charaType (1 small, 2 tall; 1), smallCharaObj, tallCharaObj (object paths of the two
/// models), smallAvatar, tallAvatar (names of the rigs the animator is told about), animator
/// (path; else the first animator below). Main thread only.
class VornCustomCharacterController final : public engine::Component {
 public:
  enum class CharaType : int32_t { Small = 1, Tall = 2 };
  /// One variant: its model object and its rig's name.
  struct CharaObjectSet {
    engine::Ref<engine::GameObject> charaObj;
    std::string avatar;
    const std::string& Avatar() const { return avatar; }
    void SetActive(bool isActive) const {
      if (auto* go = charaObj.Get()) go->SetActive(isActive);
    }
  };

  std::string TypeName() const override { return "Vorn.VornCustomCharacterController"; }
  void ReadFields(engine::FieldReader& reader) override;

  void Initialize() { ActivateProperObject(); }
  void ChangeType(CharaType charaType) {
    charaType_ = charaType;
    ActivateProperObject();
  }
  /// Shows the small set exactly when small and the tall set exactly when tall; the avatar is
  /// the small one when small, else the tall one (so an unknown type shows neither set).
  void ActivateProperObject();
  bool IsCharaSmall() const { return charaType_ == CharaType::Small; }
  bool IsCharaTall() const { return charaType_ == CharaType::Tall; }
  engine::Animator* Animator() const { return animator_.Get(); }
  /// The avatar the look switch gave the animator last.
  const std::string& currentAvatar() const { return currentAvatar_; }

 private:
  CharaType charaType_ = CharaType::Small;
  CharaObjectSet small_, tall_;
  engine::Ref<engine::Animator> animator_;
  std::string currentAvatar_;
};

}  // namespace Vorn
