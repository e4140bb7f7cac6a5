// ShaderShowCaseController: one material on every shape of the showcase.
#include "game/debug/shader_show_case_controller.h"

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/render/shape_renderer.h"
#include "engine/render/text_renderer.h"

namespace Vorn {

// Resolves the cube and the label, then in Start spreads a private copy of the cube's material
// over the showcase's shapes and labels it with the material's name.
void ShaderShowCaseController::ReadFields(engine::FieldReader& reader) {
  if (auto* s = reader.Ref<engine::ShapeRenderer>("cubeMeshRenderer")) cube_ = s->GetRef<engine::ShapeRenderer>();
  if (auto* t = reader.Ref<engine::TextRenderer>("materialNameText")) nameText_ = t->GetRef<engine::TextRenderer>();
}

void ShaderShowCaseController::Start() {
  engine::ShapeRenderer* cube = cube_.Get();
  if (!cube || !cube->GetMaterial()) return;
  // Copied by value from what the cube wears now, so giving the cube another material later
  // changes neither material_ nor the label.
  material_ = std::make_shared<const engine::Material>(*cube->GetMaterial());
  if (auto* text = nameText_.Get()) text->SetText(material_->name);
  for (engine::ShapeRenderer* shape : GetGameObject().GetComponentsInChildren<engine::ShapeRenderer>(true))
    shape->SetMaterial(material_);
}

}  // namespace Vorn
