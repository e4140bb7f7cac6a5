// IronBallGimmickController: mass and the deadly contact.
#include "game/stage/iron_ball_gimmick_controller.h"

#include "engine/core/field_reader.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/rx/message_broker.h"
#include "game/model/main_game_model.h"
#include "game/stage/player_controller.h"
#include "game/stage/result_message_broker_data.h"

namespace Vorn {

void IronBallGimmickController::ReadFields(engine::FieldReader& reader) {
  GimmickControllerBase::ReadFields(reader);
  if (auto* c = reader.Ref<engine::Collider>("collider")) collider_ = c->GetRef<engine::Collider>();
  const float m = reader.Float("mass", mass_);
  if (m > 0.0f)
    mass_ = m;
  else
    reader.Fail("mass", "must be > 0");
}

void IronBallGimmickController::OnInitialized() {
  if (auto* b = rigidbody()) b->SetMass(mass_);
  engine::Collider* c = collider_.Get();
  if (!c) c = GetGameObject().GetComponent<engine::Collider>();
  if (!c || subscribed_) return;
  subscribed_ = true;
  c->OnCollisionEnterAsObservable()
      .Subscribe([](const engine::Collision& hit) {
        engine::Collider* other = hit.other.Get();
        if (!other || !other->GetGameObject().CompareTag("Player")) return;
        // A winner already hugging at the goal is not killed afterwards.
        if (MainGameModel::Instance().IsPlayerStarted())
          if (auto* player = other->GetGameObject().GetComponentInParent<PlayerController>()) player->Die();
        engine::rx::MessageBroker::Default().Publish(ResultMessageBrokerData{false, FailureCause::HitByBall});
      })
      .AddTo(*this);
}

}  // namespace Vorn
