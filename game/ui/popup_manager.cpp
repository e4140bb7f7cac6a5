// PopupManager: the persistent popup layer and the two popup templates.
#include "game/ui/popup_manager.h"

#include "engine/core/template_singleton.h"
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

// Weak: a popup manager destroyed with its scene reads as none, never as a dangling pointer.
engine::Ref<PopupManager>& Live() {
  static engine::Ref<PopupManager> live;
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
  if (engine::GameObject* holder = reader.Object("popupHolderTr")) popupHolderTr = &holder->GetTransform();
  okPopupTemplate_ = reader.TemplateRef("okPopupTemplate");
  yesNoPopupTemplate_ = reader.TemplateRef("yesNoPopupTemplate");
}

PopupManager* PopupManager::Instance() {
  return engine::TemplateSingleton(Live(), std::string(TemplateName), "Vorn.PopupManager");
}

OkPopup* PopupManager::MakeOkPopup() { return Make<OkPopup>(okPopupTemplate_, popupHolderTr, "OkPopup"); }

YesNoPopup* PopupManager::MakeYesNoPopup() {
  return Make<YesNoPopup>(yesNoPopupTemplate_, popupHolderTr, "YesNoPopup");
}

void PopupManager::DeleteAll() {
  if (popupHolderTr == nullptr) return;
  for (engine::Transform* child : popupHolderTr->Children()) engine::Destroy(&child->GetGameObject());
}

void PopupManager::OnDestroy() {
  if (Live().Get() == this) Live() = nullptr;
}

}  // namespace Vorn
