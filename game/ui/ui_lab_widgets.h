// The game's own UI components in the engine's UI sandbox: the stage progress bar and a chip
// dragged through Vorn.DragUI.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace Vorn {

class DragUI;
class ProgressUI;

/// Root of the resource template "UiLabGameWidgets", which the game places on UiLab's canvas
/// (RegisterUiLabWidgets). Fields (object paths): progress (a Vorn.ProgressUI), drag (a
/// Vorn.DragUI on the chip it moves), readout (a Text naming the last drag step). The bar shows
/// stage kStage and fills over kSteps steps, one every half second, again and again. Main thread only.
class UiLabWidgets final : public engine::Component {
 public:
  static constexpr int kStage = 7;
  static constexpr int kSteps = 10;
  /// The template placed on the sandbox's canvas.
  static constexpr const char* kTemplateName = "UiLabGameWidgets";

  std::string TypeName() const override { return "Vorn.UiLabWidgets"; }
  void ReadFields(engine::FieldReader& reader) override;
  void Start() override;

 private:
  void Move(glm::vec2 screenStep);

  engine::Ref<ProgressUI> progress_;
  engine::Ref<DragUI> drag_;
  engine::Ref<engine::Text> readout_;
};

/// From the next loads of the sandbox scene "UiLab" on, places kTemplateName on its "Canvas".
/// Once per process (later calls do nothing); the engine's own UiLab knows nothing of the game.
void RegisterUiLabWidgets();

}  // namespace Vorn
