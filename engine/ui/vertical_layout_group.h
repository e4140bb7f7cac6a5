// Stacks its children from the top, for lists.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/core/component.h"

namespace engine {

/// Places the active RectTransform children one below the other from the top, in hierarchy order:
/// each keeps its height (sizeDelta.y); with childControlWidth it spans the width less the
/// padding, else it keeps its width and is centred. With fitHeight the group's own height
/// (sizeDelta.y) becomes the stack's, so a scroll view knows how far its content goes. Runs in the
/// layout pass, before the children are laid out. Units are canvas units. Main thread only.
class VerticalLayoutGroup final : public Component {
 public:
  std::string TypeName() const override { return "VerticalLayoutGroup"; }

  float Spacing() const { return spacing_; }
  void SetSpacing(float s) { spacing_ = s; }
  /// left, right, top, bottom.
  glm::vec4 Padding() const { return padding_; }
  void SetPadding(glm::vec4 p) { padding_ = p; }
  bool ControlsChildWidth() const { return controlWidth_; }
  void SetChildControlWidth(bool on) { controlWidth_ = on; }
  bool FitsHeight() const { return fitHeight_; }
  void SetFitHeight(bool on) { fitHeight_ = on; }

  /// Places the children now (the layout pass calls it).
  void Arrange();
  void ReadFields(FieldReader& reader) override;

 private:
  float spacing_ = 0;
  glm::vec4 padding_{0.0f};
  bool controlWidth_ = true;
  bool fitHeight_ = false;
};

}  // namespace engine
