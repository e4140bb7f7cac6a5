// ATTManager: the hook's creation from its template and its immediate completion.
#include "game/services/att_manager.h"

#include "engine/core/engine_reset.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/template.h"

namespace Vorn {

ATTManager* ATTManager::Instance() {
  if (ATTManager* live = instance_.Get()) return live;
  auto tmpl = engine::Resources::LoadTemplate(TemplateName);
  if (!tmpl) {
    engine::Log::Error("The consent hook's template 'ATTManager' is not in the resource folder");
    return nullptr;
  }
  engine::GameObject* object = engine::Instantiate(*tmpl);
  if (!object) return nullptr;  // the loader has named the fault
  auto* manager = object->GetComponent<ATTManager>();
  if (!manager) {
    engine::Log::Error("The template 'ATTManager' has no Vorn.ATTManager on its root");
    engine::DestroyImmediate(object);
    return nullptr;
  }
  object->SetName("ATTManager");
  instance_ = manager->ref<ATTManager>();
  engine::EngineReset::Register(
      "singleton Vorn.ATTManager", [] { instance_ = nullptr; }, engine::ResetStage::Singletons);
  engine::DontDestroyOnLoad(object);
  return manager;
}

void ATTManager::Initialize(std::function<void()> onCompleted) {
  if (onCompleted) onCompleted();
}

void ATTManager::OnTrackingAnswered() {
  if (onIOSCompleted_) onIOSCompleted_();
}

}  // namespace Vorn
