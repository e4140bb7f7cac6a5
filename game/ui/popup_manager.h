// The popup service: makes message popups on a layer that survives scene changes.
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"

namespace engine {
class Template;
class Transform;
}  // namespace engine

namespace Vorn {

class OkPopup;
class YesNoPopup;

/// Root component of the resource template "PopupManager". Fields: `popupHolderTr` (path to the
/// popup layer), `okPopupTemplate`, `yesNoPopupTemplate` (resource template names). Main thread.
class PopupManager final : public engine::Component {
 public:
  static constexpr std::string_view FullTypeName = "Vorn.PopupManager";
  static constexpr const char* TemplateName = "PopupManager";
  std::string TypeName() const override { return std::string(FullTypeName); }
  void ReadFields(engine::FieldReader& reader) override;

  /// On first use loads and instantiates "PopupManager" and keeps it across scene changes; null
  /// (logged) when the template is missing or has no PopupManager on its root.
  static PopupManager* Instance();

  /// A new OkPopup under the popup layer (each call makes one); null when it cannot be made.
  OkPopup* MakeOkPopup();
  /// A new YesNoPopup under the popup layer.
  YesNoPopup* MakeYesNoPopup();
  /// Destroys every child of the popup layer.
  void DeleteAll();

  engine::Transform* popupHolderTr = nullptr;

 protected:
  void OnDestroy() override;

 private:
  std::shared_ptr<const engine::Template> okPopupTemplate_;
  std::shared_ptr<const engine::Template> yesNoPopupTemplate_;
};

}  // namespace Vorn
