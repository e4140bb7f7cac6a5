// Keeps a drawn model flat in the stage plane under a turned parent, mirrored when it faces left.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace Vorn {

/// Shapes are drawn through the full 3D transform, so a character turned 90° about the
/// vertical axis to walk along +x would be drawn edge-on. This component, on the model object
/// under such a parent, undoes the parent's turn every late update and before drawing, and
/// mirrors the model in x when the parent's forward points towards -x. Art faces +x. No fields.
/// Main thread only.
class FlatModel final : public engine::Component {
 public:
  std::string TypeName() const override { return "Vorn.FlatModel"; }
  /// Flattens now (also done every late update).
  void Apply();

 protected:
  void Start() override;
};

}  // namespace Vorn
