// The shader checker: every material of the content on a showcase, under a light that turns.
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/debug/checker_touch_control.h"

namespace engine {
class Button;
class Camera;
class EventTrigger;
class RectTransform;
class Template;
class Text;
class Transform;
}  // namespace engine

namespace Vorn {

/// Root component of the scene "ShaderChecker" (`vorn --scene ShaderChecker`). Fields:
/// mainCamera, lightParentTr (the light's parent, turned about the vertical axis), lightRotateSpeed
/// (degrees per second, 20), holderTr (parent of the showcases), lightRotateButton, touchArea (an
/// EventTrigger behind the buttons), showCaseTemplate (a Vorn.ShaderShowCaseController template),
/// columns (4), spacing ([x, y] units, [2.4, 2.6]), and optionally lightDial (a UI element
/// moved about its parent's centre towards the side the light comes from, as the screen shows it)
/// and lightText (a Text naming the light's turn in degrees).
/// On Start: the touch handling and the camera manager start, and one showcase per material of
/// MaterialLibrary is made under holderTr, in rows from the top left, wearing that material. The
/// light button (one click per 30 frames) turns the light's rotation on and off. Main thread only.
class ShaderCheckerScene final : public engine::Component {
 public:
  static constexpr const char* kSceneName = "ShaderChecker";
  std::string TypeName() const override { return "Vorn.ShaderCheckerScene"; }
  void ReadFields(engine::FieldReader& reader) override;

  bool IsLightRotating() const { return isLightRotating_; }
  const CheckerTouchControl& TouchControl() const { return touch_; }

 protected:
  void Start() override;

 private:
  void MakeShowCases();
  void ShowLight();

  engine::Ref<engine::Camera> mainCamera_;
  engine::Ref<engine::Transform> lightParentTr_;
  float lightRotateSpeed_ = 20.0f;
  engine::Ref<engine::Transform> holderTr_;
  engine::Ref<engine::Button> lightRotateButton_;
  engine::Ref<engine::EventTrigger> touchArea_;
  engine::Ref<engine::RectTransform> lightDial_;
  engine::Ref<engine::Text> lightText_;
  std::shared_ptr<const engine::Template> showCaseTemplate_;
  int columns_ = 4;
  float spacingX_ = 2.4f, spacingY_ = 2.6f;
  bool isLightRotating_ = false;
  CheckerTouchControl touch_;
};

}  // namespace Vorn
