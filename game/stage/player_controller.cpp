// PlayerController: placement, the walking step and its stuck check, faces and animations.
#include "game/stage/player_controller.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/field_reader.h"
#include "engine/core/time.h"
#include "engine/physics/body.h"
#include "engine/rope/rope_collider.h"
#include "engine/rx/message_broker.h"
#include "engine/rx/object_streams.h"
#include "game/model/game_config.h"
#include "game/model/main_game_model.h"
#include "game/stage/flat_model.h"
#include "game/stage/result_message_broker_data.h"

namespace Vorn {

namespace {
constexpr float kWaitingMass = 150.0f;        // heavy while waiting, so nothing on the stage shoves it
constexpr float kMaxWalkRise = 1.0f;          // units/s: a walker is lifted over a rope, not thrown
constexpr float kWorriedShareOfStuck = 0.3f;  // of the stuck threshold: the walker looks worried

engine::Ref<engine::GameObject> ObjectRef(engine::FieldReader& reader, const char* field) {
  engine::GameObject* go = reader.Object(field);
  return go ? go->GetRef() : engine::Ref<engine::GameObject>();
}
}  // namespace

void PlayerController::ReadFields(engine::FieldReader& reader) {
  doNotMoveDistance_ = reader.Float("DoNotMoveDistance", doNotMoveDistance_);
  if (doNotMoveDistance_ < 0.0f) reader.Fail("DoNotMoveDistance", "must be >= 0");
  moveSpeed_ = reader.Float("moveSpeed", moveSpeed_);
  charaAngle_ = reader.Float("charaAngle", charaAngle_);
  if (auto* go = reader.Object("charaHolderTr")) charaHolderTr_ = go->GetTransform().GetRef<engine::Transform>();
  if (auto* b = reader.Ref<engine::Body>("rigidbody")) rigidbody_ = b->GetRef<engine::Body>();
  if (auto* r = reader.Ref<engine::RopeCollider>("ropeCollider")) ropeCollider_ = r->GetRef<engine::RopeCollider>();
  normalFace_ = ObjectRef(reader, "normalFaceObj");
  happyFace_ = ObjectRef(reader, "happyFaceObj");
  ouchFace_ = ObjectRef(reader, "ouchFaceObj");
  surprisedFace_ = ObjectRef(reader, "surprisedFaceObj");
  worriedFace_ = ObjectRef(reader, "worriedFaceObj");
}

void PlayerController::Initialize(float charaMass) {
  if (auto* a = GetGameObject().GetComponentInChildren<engine::Animator>()) animator_ = a->GetRef<engine::Animator>();
  charaMass_ = charaMass;
  if (auto* b = rigidbody()) b->SetMass(kWaitingMass);
  if (auto* r = ropeCollider_.Get()) r->SetEnabled(false);
  ShowFace(normalFace_.Get());
}

void PlayerController::StartToMove() {
  engine::Body* body = rigidbody();
  if (body) {
    body->SetMass(charaMass_);
    body->WakeUp();
  }
  if (auto* r = ropeCollider_.Get()) r->SetEnabled(true);
  prevPos_ = body ? body->Position() : GetTransform().Position();
  farthestAlong_ = glm::dot(prevPos_, GetTransform().Forward());
  doNotMoveCounter_ = 0.0f;
  PlayWalkAnimation();
  walking_.Dispose();
  engine::Ref<PlayerController> self = GetRef<PlayerController>();
  walking_ = engine::rx::UpdateAsObservable(*this)
                 .Where([] { return MainGameModel::Instance().IsPlayerStarted(); })
                 .Subscribe([self] {
                   if (auto* p = self.Get()) p->WalkStep();
                 });
  walking_.AddTo(*this);
}

void PlayerController::WalkStep() {
  engine::Body* body = rigidbody();
  if (!body) return;
  const float dt = static_cast<float>(engine::Time::DeltaTime());
  const glm::vec3 forward = GetTransform().Forward();
  // A walker's feet do not fly backwards: a rope pushed back at its taut end turns the push
  // into speed, which would fling the character away from the pin. Positions still decide, so
  // a blocked character makes no progress and is found stuck.
  glm::vec3 v = body->Velocity();
  if (v.x * forward.x < 0.0f) v.x = 0.0f;
  v.y = std::min(v.y, kMaxWalkRise);
  body->SetVelocity(v);
  const glm::vec3 n = body->Position() + forward * moveSpeed_ * dt;
  body->SetPosition(n);
  body->MovePosition(n);
  const glm::vec3 q = GetTransform().Position();
  const float d = glm::distance(q, prevPos_);
  // Progress also means getting farther along the way than ever before: a walker shaking
  // against a wall moves every frame but gets nowhere.
  const float along = glm::dot(q, forward);
  const bool gotFarther = along > farthestAlong_ + doNotMoveDistance_;
  if (gotFarther) farthestAlong_ = along;
  if (d < doNotMoveDistance_ || !gotFarther) {
    doNotMoveCounter_ += dt;
    auto config = GameConfig::Instance();
    const float threshold = config ? config->DoNotMoveThreshold() : 3.0f;
    // Worried well before the end, so that a player sees the walker is blocked, not slow.
    if (!worried_ && doNotMoveCounter_ >= threshold * kWorriedShareOfStuck) {
      worried_ = true;
      ShowFace(worriedFace_.Get());
    }
    if (doNotMoveCounter_ >= threshold)
      engine::rx::MessageBroker::Default().Publish(ResultMessageBrokerData{false, FailureCause::Stuck});
  } else {
    doNotMoveCounter_ = 0.0f;
    if (worried_) {
      worried_ = false;
      ShowFace(normalFace_.Get());
    }
  }
  prevPos_ = q;
  AdjustCharaDirection();
}

void PlayerController::Die() {
  PlayDieAnimation();
  ShowFace(ouchFace_.Get());
  haptic_.OnNext(StageHaptic::Middle);
}

void PlayerController::ShowFace(engine::GameObject* face) {
  if (face != worriedFace_.Get()) worried_ = false;
  for (auto* f : {normalFace_.Get(), happyFace_.Get(), ouchFace_.Get(), surprisedFace_.Get(), worriedFace_.Get()})
    if (f) f->SetActive(f == face);
}

void PlayerController::SetState(int value) {
  if (auto* a = animator_.Get()) a->SetInteger(AnimationStateName, value);
}

void PlayerController::PlayWalkAnimation() { SetState(1); }

void PlayerController::PlayFallAnimation() {
  SetState(2);
  ShowFace(surprisedFace_.Get());
}

void PlayerController::PlayDieAnimation() { SetState(6); }

void PlayerController::PlayHugAnimation() {
  SetState(-1);
  if (auto* a = animator_.Get(); a && a->HasState(0, "Hug")) a->Play("Hug", 0, 0.0f);
  ShowFace(happyFace_.Get());
}

void PlayerController::PlaceForHug(const glm::vec3& at, const glm::vec3& lookAt) {
  if (engine::Body* body = rigidbody()) {
    body->SetPosition(at);
    body->SetVelocity({0, 0, 0});
  } else {
    GetTransform().SetPosition(at);
  }
  // Facing only: turning towards a point beside it in the plane is a yaw of +-90 degrees.
  const float yaw = lookAt.x >= at.x ? 90.0f : -90.0f;
  GetTransform().SetEulerAngles({0.0f, yaw, 0.0f});
  AdjustCharaDirection();
}

void PlayerController::AdjustCharaDirection() {
  engine::Transform* holder = charaHolderTr_.Get();
  if (!holder) return;
  float yaw = GetTransform().EulerAngles().y;
  // Euler read-backs may come as -270 or 450 for the same turn.
  while (yaw < 0.0f) yaw += 360.0f;
  while (yaw >= 360.0f) yaw -= 360.0f;
  const bool walkingRight = yaw >= 85.0f && yaw <= 95.0f;
  holder->SetLocalEulerAngles({0.0f, walkingRight ? charaAngle_ : -charaAngle_, 0.0f});
  for (auto* flat : holder->GetGameObject().GetComponentsInChildren<FlatModel>(true)) flat->Apply();
}

}  // namespace Vorn
