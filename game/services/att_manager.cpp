// ATTManager: the hook's creation from its template and its immediate completion.
#include "game/services/att_manager.h"

#include "engine/core/template_singleton.h"
#include "engine/core/engine_reset.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/template.h"

namespace Vorn {

ATTManager* ATTManager::Instance() {
  return engine::TemplateSingleton(instance_, std::string(TemplateName), "Vorn.ATTManager",
                                   [](engine::GameObject& object) {
                                     object.SetName("ATTManager");
                                     engine::KeepAcrossLoads(object);
                                   });
}

void ATTManager::Initialize(std::function<void()> onCompleted) {
  if (onCompleted) onCompleted();
}

void ATTManager::OnTrackingAnswered() {
  if (onIOSCompleted_) onIOSCompleted_();
}

}  // namespace Vorn
