// ShaderCheckerScene: the showcases, the light and its button.
#include "game/debug/shader_checker_scene.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/render/material.h"
#include "engine/render/shape_renderer.h"
#include "engine/rx/object_streams.h"
#include "engine/ui/button.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/debug/shader_show_case_controller.h"
#include "game/debug/vorn_checker_scene_camera_manager.h"

namespace Vorn {
namespace {

// Fills a grid with one showcase for each library material and shows them under a light that a
// button sets turning. ReadFields supplies the references and the checked layout numbers that
// Start then uses, so it has to run first. Start builds the grid once and leaves two subscriptions
// behind: the button flips isLightRotating_, and the per-frame update reads that flag to decide
// whether to turn the light's parent. The same update calls ShowLight, which derives the dial and
// the label afresh from the scene's current rotations.
constexpr int kClickThrottleFrames = 30;

}  // namespace

void ShaderCheckerScene::ReadFields(engine::FieldReader& reader) {
  if (auto* c = reader.Ref<engine::Camera>("mainCamera")) mainCamera_ = c->GetRef<engine::Camera>();
  if (auto* t = reader.Object("lightParentTr")) lightParentTr_ = t->GetTransform().GetRef<engine::Transform>();
  lightRotateSpeed_ = reader.Float("lightRotateSpeed", lightRotateSpeed_);
  // The test is negated so that NaN, which fails every comparison, is rejected along with speeds
  // that are too large.
  if (!(std::abs(lightRotateSpeed_) <= 3600.0f)) {
    reader.Fail("lightRotateSpeed", "must lie within ±3600 degrees per second");
    lightRotateSpeed_ = 20.0f;
  }
  if (auto* t = reader.Object("holderTr")) holderTr_ = t->GetTransform().GetRef<engine::Transform>();
  if (auto* b = reader.Ref<engine::Button>("lightRotateButton")) lightRotateButton_ = b->GetRef<engine::Button>();
  if (auto* e = reader.Ref<engine::EventTrigger>("touchArea")) touchArea_ = e->GetRef<engine::EventTrigger>();
  if (auto* r = reader.Ref<engine::RectTransform>("lightDial")) lightDial_ = r->GetRef<engine::RectTransform>();
  if (auto* t = reader.Ref<engine::Text>("lightText")) lightText_ = t->GetRef<engine::Text>();
  showCaseTemplate_ = reader.TemplateRef("showCaseTemplate");
  columns_ = reader.Int("columns", columns_);
  // MakeShowCases divides by columns_ and takes remainders with it, so zero must not get through.
  if (columns_ < 1 || columns_ > 64) {
    reader.Fail("columns", "must lie within 1..64");
    columns_ = 4;
  }
  const glm::vec2 spacing = reader.Vec2("spacing", {spacingX_, spacingY_});
  // Both ends are excluded and NaN fails as well. One bad component leaves both spacings at their
  // previous values.
  if (!(spacing.x > 0 && spacing.x < 100 && spacing.y > 0 && spacing.y < 100))
    reader.Fail("spacing", "each must lie within 0..100 units");
  else
    spacingX_ = spacing.x, spacingY_ = spacing.y;
}

void ShaderCheckerScene::Start() {
  touch_.Initialize(touchArea_.Get(), *this);
  if (auto* camera = VornCheckerSceneCameraManager::Instance()) camera->Initialize();
  MakeShowCases();
  if (engine::Button* button = lightRotateButton_.Get()) {
    // After an accepted click, further ones are dropped for 30 frames, so a quick double click
    // doesn't switch the light on and straight off again.
    button->OnClickedAsObservable()
        .ThrottleFirstFrame(kClickThrottleFrames)
        .Subscribe([this](engine::rx::Unit) { isLightRotating_ = !isLightRotating_; })
        .AddTo(*this);
  }
  // The callback captures this, so AddTo ties the subscription to the component's life.
  engine::rx::UpdateAsObservable(*this)
      .Subscribe([this](engine::rx::Unit) {
        // Comes before the early return so that the dial and label also stay current while the
        // light stands still. The frame's own turn is applied afterwards and shows up in the next
        // frame.
        ShowLight();
        engine::Transform* light = lightParentTr_.Get();
        if (!isLightRotating_ || !light) return;
        // Scaling by the frame time keeps the speed independent of the frame rate: 20 degrees per
        // second over a 0.02 s frame gives 0.4 degrees.
        const float degrees = lightRotateSpeed_ * static_cast<float>(engine::Time::DeltaTime());
        // Multiplying from the left turns about the vertical axis of the enclosing space, so a
        // tilt already in the local rotation is carried round rather than tilting the axis.
        light->SetLocalRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)) * light->LocalRotation());
      })
      .AddTo(*this);
}

// Needs both a main light and a camera, otherwise dial and label keep what they last showed. Each
// of the two is optional by itself.
void ShaderCheckerScene::ShowLight() {
  const engine::DirectionalLight* light = engine::DirectionalLight::Main();
  engine::Camera* camera = mainCamera_.Get();
  if (!light || !camera) return;
  if (engine::RectTransform* dial = lightDial_.Get()) {
    // The side the light comes from, turned into the view as the shading is.
    const glm::vec3 onScreen = glm::inverse(camera->GetTransform().Rotation()) * -light->Direction();
    const engine::RectTransform* face = dial->ParentRect();
    // Half the face's width less half the dial's, so the dial's edge stops at the face's edge:
    // widths of 200 and 40 give a reach of 80. Without a parent rect the reach is 0 and the dial
    // stays at its anchor.
    const float reach = face ? face->SizeDelta().x * 0.5f - dial->SizeDelta().x * 0.5f : 0.0f;
    dial->SetAnchoredPosition(glm::vec2(onScreen.x, onScreen.y) * reach);
  }
  if (engine::Text* text = lightText_.Get()) {
    const engine::Transform* parent = lightParentTr_.Get();
    // From the forward axis: Euler angles of a turn past 90 degrees come back folded.
    const glm::vec3 forward = parent ? parent->LocalRotation() * glm::vec3(0, 0, 1) : glm::vec3(0, 0, 1);
    // Measured from +z towards +x, in -180..180. The next line moves the negative half up, so -90
    // reads as 270.
    float turn = glm::degrees(std::atan2(forward.x, forward.z));
    if (turn < 0) turn += 360.0f;
    text->SetText("Light " + std::to_string(static_cast<int>(std::lround(turn))) + "\u00B0" +
                  (isLightRotating_ ? ", turning" : ""));
  }
}

void ShaderCheckerScene::MakeShowCases() {
  engine::Transform* holder = holderTr_.Get();
  if (!holder || !showCaseTemplate_) return;
  const auto& materials = engine::MaterialLibrary::All();
  const int count = static_cast<int>(materials.size());
  // Division rounded up: 10 materials in 4 columns give (10 + 3) / 4 = 3 rows.
  const int rows = (count + columns_ - 1) / columns_;
  for (int i = 0; i < count; ++i) {
    engine::GameObject* go = engine::Instantiate(*showCaseTemplate_, holder, false);
    auto* showCase = go ? go->GetComponent<ShaderShowCaseController>() : nullptr;
    // Every showcase comes from the same template, so one misfit ends the whole loop instead of
    // logging the same error for each material.
    if (!showCase || !showCase->CubeMeshRenderer()) {
      engine::Log::Error("ShaderCheckerScene: the showcase template needs a Vorn.ShaderShowCaseController with a cube");
      if (go) engine::Destroy(go);
      return;
    }
    go->SetName(materials[static_cast<size_t>(i)]->name);
    const int column = i % columns_, row = i / columns_;
    // The last row may be short, and its own count is what centres it: with 10 materials in 4
    // columns, row 2 holds min(4, 10 - 8) = 2.
    const int inRow = std::min(columns_, count - row * columns_);
    // Centres the grid on the holder with row 0 on top. For i = 9 of 10 at the default spacing,
    // column 1 of row 2 lands at x = (1 - 0.5) * 2.4 = 1.2 and y = (1 - 2) * 2.6 = -2.6.
    go->GetTransform().SetLocalPosition(
        {(static_cast<float>(column) - (static_cast<float>(inRow) - 1) * 0.5f) * spacingX_,
         ((static_cast<float>(rows) - 1) * 0.5f - static_cast<float>(row)) * spacingY_, 0.0f});
    // ShaderShowCaseController::Start copies whatever the cube wears at that moment, so the
    // material has to be in place before that Start runs.
    showCase->CubeMeshRenderer()->SetMaterial(materials[static_cast<size_t>(i)]);
  }
}

}  // namespace Vorn
