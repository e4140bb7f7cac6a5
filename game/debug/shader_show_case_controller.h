// One showcase of the shader checker: a shape wearing a material, with the material's name.
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/material.h"

namespace engine {
class ShapeRenderer;
class TextRenderer;
}  // namespace engine

namespace Vorn {

/// Fields: cubeMeshRenderer (path of the shape whose material the showcase shows),
/// materialNameText (path of the label). On Start it takes its own copy of the shape's
/// material, writes its name into the label and puts the copy on every shape among its
/// descendants; the copy goes with the showcase. Main thread only.
class ShaderShowCaseController final : public engine::Component {
 public:
  std::string TypeName() const override { return "Vorn.ShaderShowCaseController"; }
  void ReadFields(engine::FieldReader& reader) override;

  /// The material's name; "" before Start or without a material.
  std::string ShaderName() const { return material_ ? material_->name : std::string(); }
  const std::shared_ptr<const engine::Material>& Material() const { return material_; }
  engine::ShapeRenderer* CubeMeshRenderer() const { return cube_.Get(); }

 protected:
  void Start() override;

 private:
  engine::Ref<engine::ShapeRenderer> cube_;
  engine::Ref<engine::TextRenderer> nameText_;
  std::shared_ptr<const engine::Material> material_;
};

}  // namespace Vorn
