// GameManager: creation on first use, the start-up settings and the ready notification.
#include "game/flow/game_manager.h"

#include <exception>

#include "engine/core/engine_reset.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/screen.h"
#include "engine/rx/object_streams.h"
#include "game/model/game_model.h"
#include "game/model/progress_record.h"
#include "game/flow/resolution_cap.h"
#include "game/services/sound_manager.h"

namespace Vorn {

namespace {

// The record's port for the folders below: the manager made on first use, as Instance() does.
[[maybe_unused]] const bool kProgressRecordSource =
    (ProgressRecord::SetSource([]() -> UserSaveData& { return GameManager::Instance().GetUserSaveData(); }), true);

}  // namespace

GameManager& GameManager::Instance() {
  if (GameManager* live = instance_.Get()) return *live;
  engine::GameObject* object = engine::GameObject::Create(std::string(FullTypeName));
  auto* manager = object->AddComponent<GameManager>();
  instance_ = manager->GetRef<GameManager>();
  engine::EngineReset::Register(
      "singleton Vorn.GameManager", [] { instance_ = nullptr; }, engine::ResetStage::Singletons);
  manager->Initialize();
  engine::DontDestroyOnLoad(object);
  return *manager;
}

void GameManager::Initialize() {
  engine::Time::SetTargetFrameRate(60);
  CapResolution();
  SoundManager::CreateInstance();  // before the progress record, as the start-up order has it
  InitializeUserSaveData();
}

void GameManager::CapResolution() {
  const auto capped = CappedResolution(engine::Screen::Width(), engine::Screen::Height(), GameModel::MaxResolutionSize);
  if (!capped) return;
  // The engine's outputs have no separate full-screen mode to ask for: a window keeps its mode.
  if (!engine::Screen::SetResolution(capped->width, capped->height))
    engine::Log::Warning("The screen could not be set to " + std::to_string(capped->width) + " x " +
                         std::to_string(capped->height));
}

void GameManager::InitializeUserSaveData() {
  if (hasUserSaveData_) return;
  // Assigned into the one member, so references to the live record stay valid.
  userSaveData_ = Vorn::UserSaveData::Load();
  hasUserSaveData_ = true;
  if (!Vorn::UserSaveData::IsExist()) {
    userSaveData_.SetDefault();
    userSaveData_.Save();  // a failure is logged by the store; the defaults stay live
  }
}

void GameManager::DeleteUserSaveData() {
  userSaveData_.Delete();
  hasUserSaveData_ = false;
  InitializeUserSaveData();
}

int GameManager::AddInitializedHandler(Handler handler) {
  const int id = nextHandlerId_++;
  initializedHandlers_.emplace_back(id, std::move(handler));
  return id;
}

void GameManager::RemoveInitializedHandler(int id) {
  std::erase_if(initializedHandlers_, [id](const auto& entry) { return entry.first == id; });
}

void GameManager::Start() {
  engine::rx::UpdateAsObservable(GetGameObject()).Subscribe([this] { RaiseInitialized(); }).AddTo(*this);
}

void GameManager::RaiseInitialized() {
  if (initializedHandlers_.empty()) return;
  // Taken out before the calls: a handler that adds another must not have it dropped by the
  // clearing, and a handler that throws must not keep the rest from running.
  auto handlers = std::move(initializedHandlers_);
  initializedHandlers_.clear();
  for (auto& [id, handler] : handlers) {
    try {
      if (handler) handler();
    } catch (const std::exception& e) {
      engine::Log::Exception(std::string("A GameManager ready handler failed: ") + e.what());
    } catch (...) {
      engine::Log::Exception("A GameManager ready handler failed");
    }
  }
}

}  // namespace Vorn
