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
  return go ? go->transform().ref<engine::Transform>() : engine::Ref<engine::Transform>();
}
}  // namespace

void GoalController::ReadFields(engine::FieldReader& reader) {
  if (auto* c = reader.Ref<engine::Collider>("collider")) collider_ = c->ref<engine::Collider>();
  charaTr_ = TransformRef(reader, "charaTr");
  leftPlayerPosTr_ = TransformRef(reader, "leftPlayerPosTr");
  rightPlayerPosTr_ = TransformRef(reader, "rightPlayerPosTr");
  if (auto* go = reader.Object("comeHereBalloonObj")) balloon_ = go->ref();
}

void GoalController::Initialize() {
  if (auto* a = gameObject().GetComponentInChildren<engine::Animator>()) animator_ = a->ref<engine::Animator>();
  engine::Collider* area = collider_.Get();
  if (!area || armed_) return;
  armed_ = true;
  engine::Ref<GoalController> self = ref<GoalController>();
  area->OnTriggerEnterAsObservable()
      .Subscribe([self](const engine::Collision& hit) {
        GoalController* goal = self.Get();
        engine::Collider* other = hit.other.Get();
        // Only a run still on can be won: a character that drifts in after a loss meets nobody.
        if (!MainGameModel::Instance().IsPlayerStarted()) return;
        if (goal && other && other->gameObject().CompareTag("Player")) goal->OnPlayerEnter(*other);
      })
      .AddTo(*this);
}

void GoalController::OnPlayerEnter(engine::Collider& playerCollider) {
  auto* player = playerCollider.gameObject().GetComponentInParent<PlayerController>();
  engine::Transform* partner = charaTr_.Get();
  engine::Transform* left = leftPlayerPosTr_.Get();
  engine::Transform* right = rightPlayerPosTr_.Get();
  engine::Transform& playerTr = player ? player->transform() : playerCollider.transform();
  const float p = playerTr.position().x;
  const float g = partner ? partner->position().x : transform().position().x;
  if (player) player->PlayHugAnimation();
  // Arriving from the right puts the character on the right; level with the partner counts as left.
  engine::Transform* mine = p > g ? right : left;
  engine::Transform* theirs = p > g ? left : right;
  if (mine && theirs) {
    if (player)
      player->PlaceForHug(mine->position(), theirs->position());
    else
      playerTr.SetPosition(mine->position());
    if (partner) {
      partner->SetPosition(theirs->position());
      partner->LookAt(mine->position(), {0, 1, 0});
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
