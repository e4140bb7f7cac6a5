// GoalController: the meeting and the winning result.
#include "game/stage/goal_controller.h"

#include "engine/anim/animator.h"
#include "engine/core/field_reader.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/rx/message_broker.h"
#include "game/model/main_game_model.h"
#include "game/stage/player_controller.h"
#include "game/stage/result_message_broker_data.h"
#include "game/stage/stage_sound.h"

namespace Vorn {

namespace {
engine::Ref<engine::Transform> TransformRef(engine::FieldReader& reader, const char* field) {
  engine::GameObject* go = reader.Object(field);
  return go ? go->GetTransform().GetRef<engine::Transform>() : engine::Ref<engine::Transform>();
}
}  // namespace

void GoalController::ReadFields(engine::FieldReader& reader) {
  if (auto* c = reader.Ref<engine::Collider>("collider")) collider_ = c->GetRef<engine::Collider>();
  charaTr_ = TransformRef(reader, "charaTr");
  leftPlayerPosTr_ = TransformRef(reader, "leftPlayerPosTr");
  rightPlayerPosTr_ = TransformRef(reader, "rightPlayerPosTr");
  if (auto* go = reader.Object("comeHereBalloonObj")) balloon_ = go->GetRef();
}

void GoalController::Initialize() {
  if (auto* a = GetGameObject().GetComponentInChildren<engine::Animator>()) animator_ = a->GetRef<engine::Animator>();
  engine::Collider* area = collider_.Get();
  if (!area || armed_) return;
  armed_ = true;
  engine::Ref<GoalController> self = GetRef<GoalController>();
  area->OnTriggerEnterAsObservable()
      .Subscribe([self](const engine::Collision& hit) {
        GoalController* goal = self.Get();
        engine::Collider* other = hit.other.Get();
        // Only a run still on can be won: a character that drifts in after a loss meets nobody.
        if (!MainGameModel::Instance().IsPlayerStarted()) return;
        if (goal && other && other->GetGameObject().CompareTag("Player")) goal->OnPlayerEnter(*other);
      })
      .AddTo(*this);
}

void GoalController::OnPlayerEnter(engine::Collider& playerCollider) {
  auto* player = playerCollider.GetGameObject().GetComponentInParent<PlayerController>();
  engine::Transform* partner = charaTr_.Get();
  engine::Transform* left = leftPlayerPosTr_.Get();
  engine::Transform* right = rightPlayerPosTr_.Get();
  engine::Transform& playerTr = player ? player->GetTransform() : playerCollider.GetTransform();
  const float p = playerTr.Position().x;
  const float g = partner ? partner->Position().x : GetTransform().Position().x;
  if (player) player->PlayHugAnimation();
  // Arriving from the right puts the character on the right; level with the partner counts as left.
  engine::Transform* mine = p > g ? right : left;
  engine::Transform* theirs = p > g ? left : right;
  if (mine && theirs) {
    if (player)
      player->PlaceForHug(mine->Position(), theirs->Position());
    else
      playerTr.SetPosition(mine->Position());
    if (partner) {
      partner->SetPosition(theirs->Position());
      partner->LookAt(mine->Position(), {0, 1, 0});
    }
  }
  PlayHugAnimation();
  engine::rx::MessageBroker::Default().Publish(ResultMessageBrokerData{true});
  if (auto* b = balloon_.Get()) b->SetActive(false);
  StageSound::PlaySE(StageSoundEffect::Clear, false, 0.5f, 1.0f, false);
}

void GoalController::PlayIdleAnimation() {
  if (auto* a = animator_.Get()) a->SetInteger(AnimationStateName, 1);
}

void GoalController::PlayHugAnimation() {
  if (auto* a = animator_.Get()) {
    if (a->HasState(0, "Hug")) a->Play("Hug", 0, 0.0f);
  }
}

void GoalController::PlayFailedAnimation() {
  if (auto* a = animator_.Get()) a->SetInteger(AnimationStateName, 3);
  if (auto* b = balloon_.Get()) b->SetActive(false);
}

}  // namespace Vorn
