// PopupManager: the persistent popup layer and the two popup templates.
#include "game/ui/popup_manager.h"

#include "engine/core/engine_reset.h"
#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/template.h"
#include "game/ui/ok_popup.h"
#include "game/ui/yes_no_popup.h"

namespace Vorn {
namespace {

PopupManager*& Live() {
  static PopupManager* live = nullptr;
  static const bool registered = [] {
    engine::EngineReset::Register(
        "singleton Vorn.PopupManager", [] { Live() = nullptr; }, engine::ResetStage::Singletons);
    return true;
  }();
  (void)registered;
  return live;
}

template <class T>
T* Make(const std::shared_ptr<const engine::Template>& tmpl, engine::Transform* holder, const char* what) {
  if (!tmpl || holder == nullptr) {
    engine::Log::Error(std::string("PopupManager: no ") + what + " template or popup layer");
    return nullptr;
  }
  engine::GameObject* object = engine::Instantiate(*tmpl, holder);
  if (object == nullptr) return nullptr;
  T* popup = object->GetComponent<T>();
  if (popup == nullptr) {
    engine::Log::Error(std::string("PopupManager: the ") + what + " template has no popup on its root");
    engine::DestroyImmediate(object);
  }
  return popup;
}

}  // namespace

void PopupManager::ReadFields(engine::FieldReader& reader) {
  if (engine::GameObject* holder = reader.Object("popupHolderTr")) popupHolderTr = &holder->transform();
  okPopupTemplate_ = reader.TemplateRef("okPopupTemplate");
  yesNoPopupTemplate_ = reader.TemplateRef("yesNoPopupTemplate");
}

PopupManager* PopupManager::Instance() {
  if (Live() != nullptr) return Live();
  auto tmpl = engine::Resources::LoadTemplate(TemplateName);
  if (!tmpl) {
    engine::Log::Error("The popup template 'PopupManager' is not in the resource folder");
    return nullptr;
  }
  engine::GameObject* object = engine::Instantiate(*tmpl);
  if (object == nullptr) return nullptr;
  auto* manager = object->GetComponent<PopupManager>();
  if (manager == nullptr) {
    engine::Log::Error("The template 'PopupManager' has no Vorn.PopupManager on its root");
    engine::DestroyImmediate(object);
    return nullptr;
  }
  engine::DontDestroyOnLoad(object);
  Live() = manager;
  return manager;
}

OkPopup* PopupManager::MakeOkPopup() { return Make<OkPopup>(okPopupTemplate_, popupHolderTr, "OkPopup"); }

YesNoPopup* PopupManager::MakeYesNoPopup() {
  return Make<YesNoPopup>(yesNoPopupTemplate_, popupHolderTr, "YesNoPopup");
}

void PopupManager::DeleteAll() {
  if (popupHolderTr == nullptr) return;
  for (engine::Transform* child : popupHolderTr->children()) engine::Destroy(&child->gameObject());
}

void PopupManager::OnDestroy() {
  if (Live() == this) Live() = nullptr;
}

}  // namespace Vorn
