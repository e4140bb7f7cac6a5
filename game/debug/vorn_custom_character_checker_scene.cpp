// VornCustomCharacterCheckerScene: the list of clips and the body-type buttons.
#include "game/debug/vorn_custom_character_checker_scene.h"

#include "engine/anim/animator.h"
#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "game/debug/vorn_checker_scene_camera_manager.h"
#include "game/debug/vorn_custom_character_checker_ui.h"
#include "game/stage/vorn_custom_character_controller.h"

namespace Vorn {
namespace {

// Connects the character, its animator and the checker's screen. Start readies the character,
// touch handling and camera, collects the animator's state names and hands them to the UI as the
// list. From then on the UI's streams drive everything: a chosen name goes to the animator and
// back to the UI as the playing label, and the two type buttons change the character's body. The
// subscriptions are bound to this component because their callbacks use it.
constexpr int kClickThrottleFrames = 30;

}  // namespace

void VornCustomCharacterCheckerScene::ReadFields(engine::FieldReader& reader) {
  if (auto* c = reader.Ref<VornCustomCharacterController>("characterController"))
    characterController_ = c->GetRef<VornCustomCharacterController>();
  if (auto* a = reader.Ref<engine::Animator>("animatorController")) animatorController_ = a->GetRef<engine::Animator>();
  if (auto* u = reader.Ref<VornCustomCharacterCheckerUI>("ui")) ui_ = u->GetRef<VornCustomCharacterCheckerUI>();
}

// The assigned animator wins over the character's own. Null when neither is there, in which case
// Start leaves the list empty.
engine::Animator* VornCustomCharacterCheckerScene::AnimatorController() const {
  if (animatorController_) return animatorController_.Get();
  VornCustomCharacterController* character = characterController_.Get();
  return character ? character->Animator() : nullptr;
}

void VornCustomCharacterCheckerScene::Start() {
  VornCustomCharacterController* character = characterController_.Get();
  if (character) character->Initialize();
  VornCustomCharacterCheckerUI* ui = ui_.Get();
  touch_.Initialize(ui ? ui->TouchArea() : nullptr, *this);
  if (auto* camera = VornCheckerSceneCameraManager::Instance()) camera->Initialize();

  animationClips_.clear();
  if (engine::Animator* animator = AnimatorController())
    for (const auto& state : animator->States()) animationClips_.push_back(state.name);
  // The names are collected before this point, so AnimationClips() is filled even without a
  // screen. Only the list and the subscriptions need one.
  if (!ui) return;
  ui->SetAnimationList(animationClips_);
  ui->OnAnimationPlayAsObservable()
      .Subscribe([this](const std::string& clip) {
        VornCustomCharacterController* c = characterController_.Get();
        // Looked up on each click rather than captured, so the animator the character returns at
        // that moment plays the clip. AnimatorController() is asked only when there is no
        // character.
        if (engine::Animator* animator = c ? c->Animator() : AnimatorController()) animator->Play(clip, 0, 0.0f);
        if (VornCustomCharacterCheckerUI* u = ui_.Get()) u->ShowPlaying(clip);
      })
      .AddTo(*this);
  // The subscriptions below keep their own copies of this lambda, since the local ends with Start.
  // It looks the character up on each call and does nothing once that is gone.
  const auto changeType = [this](VornCustomCharacterController::CharaType type) {
    if (VornCustomCharacterController* c = characterController_.Get()) c->ChangeType(type);
  };
  ui->OnSmallCharaTypeButtonClickAsObservable()
      .ThrottleFirstFrame(kClickThrottleFrames)
      .Subscribe([changeType](engine::rx::Unit) { changeType(VornCustomCharacterController::CharaType::Small); })
      .AddTo(*this);
  ui->OnTallCharaTypeButtonClickAsObservable()
      .ThrottleFirstFrame(kClickThrottleFrames)
      .Subscribe([changeType](engine::rx::Unit) { changeType(VornCustomCharacterController::CharaType::Tall); })
      .AddTo(*this);
}

}  // namespace Vorn
