// StageManager: stage set-up, the rope-laying state machine, run start and reset.
#include "game/stage/rope_spawn.h"
#include "game/stage/stage_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/field_reader.h"
#include "engine/core/log.h"
#include "engine/core/template.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/rx/message_broker.h"
#include "engine/rx/object_streams.h"
#include "engine/task/frame_awaiters.h"
#include "framework/input/input_manager.h"
#include "game/model/progress_record.h"
#include "game/model/main_game_model.h"
#include "game/stage/master_data_manager.h"
#include "game/stage/pin_controller.h"
#include "game/stage/player_controller.h"
#include "game/stage/result_message_broker_data.h"
#include "game/stage/rope_controller.h"
#include "game/stage/rope_holder_controller.h"
#include "game/stage/stage_controller.h"
#include "game/stage/stage_layers.h"
#include "game/stage/stage_scenery.h"
#include "game/stage/stage_selection.h"
#include "game/stage/stage_ui.h"

namespace Vorn {

namespace {

using KQ::InputManager;

engine::Ref<engine::Transform> TransformRef(engine::FieldReader& reader, const char* field) {
  engine::GameObject* go = reader.Object(field);
  return go ? go->GetTransform().GetRef<engine::Transform>() : engine::Ref<engine::Transform>();
}

void DestroyChildren(engine::Transform* t) {
  if (!t) return;
  for (engine::Transform* child : std::vector<engine::Transform*>(t->Children()))
    engine::Destroy(&child->GetGameObject());
}

MainGameModel& Model() { return MainGameModel::Instance(); }

}  // namespace

void StageManager::ReadFields(engine::FieldReader& reader) {
  if (auto* c = reader.Ref<engine::Camera>("mainCamera")) mainCamera_ = c->GetRef<engine::Camera>();
  stageHolderTr_ = TransformRef(reader, "stageHolderTr");
  ropesTr_ = TransformRef(reader, "ropesTr");
  fingerForAdMovieTr_ = TransformRef(reader, "fingerForAdMovieTr");
  if (auto* c = reader.Ref<engine::Collider>("deadAreaCollider")) deadAreaCollider_ = c->GetRef<engine::Collider>();
  playerTemplate_ = reader.TemplateRef("playerTemplate");
  ropeHolderTemplate_ = reader.TemplateRef("ropeHolderTemplate");
  ropeTemplate_ = reader.TemplateRef("ropeTemplate");
  stageResourceName_ = reader.String("stageResourceName");
}

engine::task::Task<std::shared_ptr<const engine::Template>> StageManager::TryLoad(const std::string& resourceName) {
  // An older command of this manager goes first (counted, not forced).
  if (stageCommand_) stageCommand_->Release(false);
  stageCommand_.emplace(ResourceType::Stage, resourceName);
  try {
    auto t = co_await stageCommand_->Load(GetGameObject());
    loadedStageName_ = resourceName;
    co_return t;
  } catch (const engine::AssetLoadError& e) {
    engine::Log::Error("StageManager: stage '" + resourceName + "' could not be loaded: " + e.what());
  }
  stageCommand_.reset();
  co_return nullptr;
}

engine::task::Task<std::shared_ptr<const engine::Template>> StageManager::LoadChosenStage() {
  isRandomStage_ = false;
  if (stageTemplate_) {
    loadedStageName_ = stageTemplate_->Name();
    co_return stageTemplate_;
  }
  if (!stageResourceName_.empty()) co_return co_await TryLoad(stageResourceName_);

  MasterDataManager* master = MasterDataManager::Instance();
  if (!master) co_return nullptr;
  UserSaveData& record = ProgressRecord::Live();
  const StageChoice choice = ChooseStage(*master, record.StageNo(), record.LastMasterStageNo());
  if (!choice.param) co_return nullptr;
  isRandomStage_ = choice.isRandom;
  // Two random draws in a row must differ: the drawn stage is the one the next draw avoids.
  if (choice.isRandom) record.SetLastStageNo(choice.param->StageNo());

  // A master entry whose template is missing must not strand the player: the next entry that
  // loads is played instead.
  const auto& entries = master->GetStageMaster();
  size_t first = 0;
  while (first < entries.size() && &entries[first] != choice.param) ++first;
  for (size_t k = 0; k < entries.size(); ++k) {
    const auto& entry = entries[(first + k) % entries.size()];
    if (auto t = co_await TryLoad(entry.ResourceName())) co_return t;
  }
  co_return nullptr;
}

engine::task::Task<> StageManager::Initialize() {
  for (auto& d : subscriptions_) d.Dispose();
  subscriptions_.clear();
  ApplyStageLayerCollision();
  DestroyChildren(stageHolderTr_.Get());
  Reset();
  if (auto* f = fingerForAdMovieTr_.Get()) f->GetGameObject().SetActive(false);

  std::shared_ptr<const engine::Template> stage = co_await LoadChosenStage();
  if (!stage) {
    engine::Log::Error("StageManager: no stage could be loaded");
    co_return;
  }
  Build(*stage);

  engine::Ref<StageManager> self = GetRef<StageManager>();
  // Rope-length haptics: one short tick whenever the remaining length has moved on enough.
  auto last = std::make_shared<float>(0.0f);
  subscriptions_.push_back(engine::rx::EveryValueChanged(*this, [] { return Model().RopeRestLength(); })
                               .Skip(1)
                               .Subscribe([self, last](float v) {
                                 StageManager* m = self.Get();
                                 if (!m || std::abs(*last - v) <= kHapticStep) return;
                                 *last = v;
                                 m->haptic_.OnNext(StageHaptic::Short);
                               }));
  subscriptions_.push_back(engine::rx::UpdateAsObservable(*this).Subscribe([self] {
    if (auto* m = self.Get()) m->Interaction();
  }));
  if (engine::Collider* dead = deadAreaCollider_.Get()) {
    subscriptions_.push_back(dead->OnTriggerEnterAsObservable().Subscribe([self](const engine::Collision& hit) {
      engine::Collider* other = hit.other.Get();
      if (!other || !other->GetGameObject().CompareTag("Player")) return;
      engine::rx::MessageBroker::Default().Publish(ResultMessageBrokerData{false, FailureCause::Fell});
      // The result above is handled at once and leaves the run, so this asks nothing of the
      // state: every fall shakes the phone.
      if (StageManager* m = self.Get()) m->haptic_.OnNext(StageHaptic::Middle);
    }));
  }
  for (auto& d : subscriptions_) d.AddTo(*this);
}

void StageManager::Build(const engine::Template& stage) {
  engine::GameObject* go = engine::Instantiate(stage, stageHolderTr_.Get(), false);
  StageController* sc = go ? go->GetComponent<StageController>() : nullptr;
  if (!sc) {
    engine::Log::Error("StageManager: stage '" + stage.Source() + "' has no Vorn.StageController on its root");
    return;
  }
  stageController_ = sc->GetRef<StageController>();
  sc->Initialize();
  Model().SetMaxRopeLength(sc->MAXRopeLength(), sc->MAXRopeLengthAtOnce());

  engine::Transform* start = sc->PlayerStartPointTr();
  if (!start || !playerTemplate_) return;
  engine::GameObject* p = engine::Instantiate(*playerTemplate_, start, false);
  PlayerController* player = p ? p->GetComponent<PlayerController>() : nullptr;
  if (!player) {
    engine::Log::Error("StageManager: the player template has no Vorn.PlayerController");
    return;
  }
  playerController_ = player->GetRef<PlayerController>();
  engine::Ref<StageManager> self = GetRef<StageManager>();
  subscriptions_.push_back(player->OnHapticAsObservable().Subscribe([self](StageHaptic haptic) {
    if (StageManager* m = self.Get()) m->haptic_.OnNext(haptic);
  }));
  player->Initialize(sc->CharaMass());
  player->GetTransform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
  player->AdjustCharaDirection();
}

glm::vec3 StageManager::ScreenToStagePoint(glm::vec2 screen) const {
  engine::Camera* cam = mainCamera_.Get();
  if (!cam) return {screen, 0.0f};
  const glm::vec3 a = cam->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
  const glm::vec3 b = cam->ScreenToWorldPoint({screen.x, screen.y, 1.0f});
  const glm::vec3 dir = b - a;
  if (std::abs(dir.z) < 1e-6f) return {a.x, a.y, 0.0f};
  const glm::vec3 p = a + dir * (-a.z / dir.z);
  return {p.x, p.y, 0.0f};
}

PinController* StageManager::PinAtScreenPoint(glm::vec2 screen) const {
  engine::Camera* cam = mainCamera_.Get();
  if (!cam) return nullptr;
  const glm::vec3 origin = cam->GetTransform().Position();
  const glm::vec3 onPlane = ScreenToStagePoint(screen);
  if (glm::distance(origin, onPlane) > kRayLength) return nullptr;
  // The ray ignores triggers (goal and dead areas) and takes what is nearest the camera, so a
  // pin drawn in front of a ledge is found rather than the ledge.
  engine::Collider* best = nullptr;
  float bestDepth = 0.0f;
  for (engine::Collider* c :
       engine::PhysicsWorld::OverlapPoint(glm::vec2(onPlane), engine::PhysicsWorld::kAllLayers, false)) {
    const float depth = glm::dot(c->GetTransform().Position() - origin, cam->GetTransform().Forward());
    if (!best || depth < bestDepth) best = c, bestDepth = depth;
  }
  if (!best || !best->GetGameObject().CompareTag("Pin")) return nullptr;
  return best->GetGameObject().GetComponentInParent<PinController>();
}

void StageManager::Interaction() {
  if (!Model().IsInGame()) return;
  DebugFingerMarker();
  switch (Model().GetInGameState()) {
    case InGameState::WaitToAttachRope:
      WaitToAttachRope();
      break;
    case InGameState::AttachingRope:
      AttachingRope();
      break;
    case InGameState::CoolTime:
      // Exactly one frame: a touch in the frame after fixing a rope starts nothing.
      Model().SetInGameState(InGameState::WaitToAttachRope);
      break;
    case InGameState::PlayerStarted:
      break;
  }
}

void StageManager::DebugFingerMarker() {
  engine::Transform* marker = fingerForAdMovieTr_.Get();
  if (!marker || !Model().DebugShowFingerForAdMovie()) return;
  if (!Model().IsWaitToAttachRope() && !Model().IsAttachingRope()) return;
  if (InputManager::IsBeganSingleTap()) marker->GetGameObject().SetActive(true);
  if (InputManager::IsSingleTap()) {
    glm::vec3 w = ScreenToStagePoint(InputManager::SinglePosition());
    w.z = -2.0f;
    marker->SetPosition(w);
  }
  if (InputManager::IsEndSingleTap()) marker->GetGameObject().SetActive(false);
}

void StageManager::WaitToAttachRope() {
  if (!InputManager::IsBeganSingleTap()) return;
  const glm::vec2 touch = InputManager::FirstPosition();
  PinController* pin = PinAtScreenPoint(touch);
  engine::Transform* ropes = ropesTr_.Get();
  if (!pin || !ropes || !ropeHolderTemplate_ || !ropeTemplate_) return;
  touchedPos_ = {touch, 0.0f};
  ropeBlocked_ = false;
  startPinTr_ = pin->GetTransform().GetRef<engine::Transform>();
  startPinId_ = pin->Id();

  RopeController* rope =
      SpawnRopeAtPin(*ropeHolderTemplate_, *ropeTemplate_, *ropes, pin->GetTransform(), ropeCount_, "StageManager");
  if (!rope) return;
  ++ropeCount_;
  expandingRope_ = rope->GetRef<RopeController>();
  Model().SetInGameState(InGameState::AttachingRope);
  labelAtLimit_ = false;
  if (ui_) {
    ui_->CreateRopeLengthUi(rope->HandleTr());
    ui_->HideTutorial();
  }
}

void StageManager::AttachingRope() {
  RopeController* rope = expandingRope_.Get();
  engine::Transform* startPin = startPinTr_.Get();
  if (!rope || !startPin) return;
  if (InputManager::IsSingleTap()) {
    const glm::vec2 touch = InputManager::SinglePosition();
    touchedPos_ = {touch, 0.0f};
    const glm::vec3 w = ScreenToStagePoint(touch);
    const float t = glm::distance(glm::vec2(startPin->Position()), glm::vec2(w));
    // Beyond reach the rope stops at the last point it could reach, and says so.
    const bool atLimit = t > Model().RopeExpandingMaxLength();
    ropeBlocked_ = false;
    if (!atLimit) {
      if (auto* h = rope->HandleTr()) h->SetPosition(w);
      Model().SetTempRopeLength(t);
    }
    ShowRopeAtLimit(*rope, atLimit);
  }
  if (!InputManager::IsEndSingleTap()) return;
  if (!TryFixRope(*rope, *startPin)) {
    // Let go without a pin to tie to: the rope hangs from its start pin until dragged on. Over a
    // pin behind a wall it says why, in the warning colour.
    ShowRopeAtLimit(*rope, ropeBlocked_);
    if (!ropeBlocked_) rope->SetLook(RopeLook::NotTied);
  }
}

void StageManager::ShowRopeAtLimit(RopeController& rope, bool atLimit) {
  rope.SetLook(atLimit ? RopeLook::AtLimit : RopeLook::Normal);
  if (ui_ && atLimit != labelAtLimit_) ui_->SetRopeLengthUiAtLimit(atLimit);
  labelAtLimit_ = atLimit;
}

bool StageManager::TryFixRope(RopeController& rope, engine::Transform& startPin) {
  PinController* end = PinAtScreenPoint(glm::vec2(touchedPos_));
  if (!end) return false;
  const int32_t e = end->Id();
  if (e == startPinId_) return false;
  for (const auto& laid : tightenedRopeList_)
    if (laid.StartPinId == startPinId_ && laid.EndPinId == e) return false;
  const float r = glm::distance(glm::vec2(startPin.Position()), glm::vec2(end->GetTransform().Position()));
  if (r > Model().RopeExpandingMaxLength()) return false;
  // A rope tied through a wall would be pulled taut inside it, whatever the drag did.
  if (RunsThroughScenery(startPin.Position(), end->GetTransform().Position())) {
    ropeBlocked_ = true;
    return false;
  }

  if (auto* h = rope.HandleTr()) h->SetPosition(end->GetTransform().Position());
  tightenedRopeList_.push_back({startPinId_, e});
  Model().SetInGameState(InGameState::CoolTime);
  Model().AddTightenedRopeLength(r);
  if (ui_) ui_->DeleteRopeLengthUi();
  labelAtLimit_ = false;
  expandingRope_ = nullptr;
  startPinId_ = 0;
  return true;
}

bool StageManager::RunsThroughScenery(glm::vec3 a, glm::vec3 b) const {
  const StageController* sc = stageController_.Get();
  const StageScenery* scenery = sc ? sc->GetGameObject().GetComponentInChildren<StageScenery>() : nullptr;
  if (!scenery) return false;
  const glm::vec2 origin(scenery->GetTransform().Position());
  return StageScenery::DeepestInside(scenery->pieces(), glm::vec2(a) - origin, glm::vec2(b) - origin,
                                     kSceneryClearance) > kMaxDepthInsideScenery;
}

void StageManager::StartPlayer() {
  Model().SetInGameState(InGameState::PlayerStarted);
  StageController* sc = stageController_.Get();
  PlayerController* player = playerController_.Get();
  if (sc) sc->StartGame();
  if (player) player->StartToMove();
  if (RopeController* dangling = expandingRope_.Get()) {
    // The rope goes, its holder stays; the model's dragged length is left as it was.
    engine::Destroy(&dangling->GetGameObject());
    expandingRope_ = nullptr;
    if (ui_) ui_->DeleteRopeLengthUi();
    labelAtLimit_ = false;
  }
  if (engine::Transform* ropes = ropesTr_.Get(); ropes && sc) {
    for (RopeController* rope : ropes->GetGameObject().GetComponentsInChildren<RopeController>(true)) {
      if (rope->IsDestroying()) continue;
      rope->SetTearEnabled(sc->GetRopeStrengthAsset().GetStrengthFromLength(rope->Length()));
    }
  }
  if (auto* f = fingerForAdMovieTr_.Get()) f->GetGameObject().SetActive(false);
  // A stage without a start point or a goal cannot be won: end it as lost, so that retry and
  // skip still work.
  if (!sc || !player || !sc->GoalTr()) engine::rx::MessageBroker::Default().Publish(ResultMessageBrokerData{false});
}

void StageManager::Reset() {
  DestroyChildren(ropesTr_.Get());
  expandingRope_ = nullptr;
  Model().SetInGameState(InGameState::WaitToAttachRope);
  Model().ResetRopeLength();
  if (ui_) ui_->DeleteRopeLengthUi();
  tightenedRopeList_.clear();
  ropeCount_ = 0;
}

void StageManager::PlayFailedAnimation() {
  if (auto* sc = stageController_.Get()) sc->PlayFailedAnimation();
}

engine::Transform* StageManager::GoalTr() const {
  StageController* sc = stageController_.Get();
  return sc ? sc->GoalTr() : nullptr;
}

}  // namespace Vorn
