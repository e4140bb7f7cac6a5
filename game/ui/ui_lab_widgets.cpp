// UiLabWidgets: drives the progress bar and moves the chip by its drag steps.
#include "game/ui/ui_lab_widgets.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/rx/object_streams.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ui/drag_ui.h"
#include "game/ui/progress_ui.h"

namespace Vorn {

// Feeds the demo widgets in the sandbox scene. RegisterUiLabWidgets installs a scene listener that
// places the template on the canvas; once the component starts, a frame subscription steps the bar
// through its values and each drag step from the DragUI goes to Move, which shifts the chip and
// writes the readout. A missing bar, chip or readout just drops its own part.
void UiLabWidgets::ReadFields(engine::FieldReader& reader) {
  progress_ = reader.Handle<ProgressUI>("progress");
  drag_ = reader.Handle<DragUI>("drag");
  readout_ = reader.Handle<engine::Text>("readout");
}

void UiLabWidgets::Start() {
  if (ProgressUI* p = progress_.Get()) {
    p->Initialize(kStage);
    p->SetBarValue(0, kSteps);
    engine::Ref<ProgressUI> bar = progress_;
    engine::rx::UpdateAsObservable(*this)
        .Subscribe([bar] {
          // Two steps a second, wrapped at kSteps + 1 so that the full bar gets its half second
          // too: at 5.2 s, 10.4 gives step 10; at 5.6 s, 11.2 wraps to 0.2 and gives step 0.
          const int step = static_cast<int>(std::fmod(engine::Time::Now() * 2.0, kSteps + 1.0));
          if (ProgressUI* b = bar.Get()) b->SetBarValue(step, kSteps);
        })
        .AddTo(*this);
  }
  if (DragUI* d = drag_.Get()) {
    d->Initialize();
    engine::Ref<UiLabWidgets> self = GetRef<UiLabWidgets>();
    d->DragAsObservable()
        .Subscribe([self](glm::vec2 step) {
          if (UiLabWidgets* w = self.Get()) w->Move(step);
        })
        .AddTo(*this);
  }
}

// Takes a step in screen pixels. The chip must have a parent rect, its lane, whose scale is
// positive, because the step is divided by it.
void UiLabWidgets::Move(glm::vec2 screenStep) {
  DragUI* d = drag_.Get();
  auto* chip = d ? d->GetGameObject().GetComponent<engine::RectTransform>() : nullptr;
  engine::RectTransform* lane = chip ? chip->ParentRect() : nullptr;
  if (!lane || lane->ScreenScale().x <= 0 || lane->ScreenScale().y <= 0) return;
  // The chip stays inside its lane, however far the finger goes.
  const glm::vec2 room = 0.5f * (lane->LocalRect().Size() - chip->SizeDelta());
  // At a screen scale of 2, a step of 30 pixels moves the chip 15 units. In a lane 400 wide, a
  // chip 100 wide has room for 150 units either way, counted from an anchored position of 0.
  const glm::vec2 p = glm::clamp(chip->AnchoredPosition() + screenStep / lane->ScreenScale(), -room, room);
  chip->SetAnchoredPosition(p);
  if (engine::Text* t = readout_.Get()) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "Vorn.DragUI: last step %+.0f, %+.0f px", static_cast<double>(screenStep.x),
                  static_cast<double>(screenStep.y));
    t->SetText(buf);
  }
}

void RegisterUiLabWidgets() {
  // Scene listeners outlive the engine reset, so one registration serves every boot.
  static const bool registered = [] {
    engine::SceneManager::AddSceneLoadedListener([](engine::Scene& scene, engine::LoadSceneMode) {
      // The listener hears of other scene loads as well, so they are filtered out by name here.
      if (scene.Name() != "UiLab") return;
      engine::GameObject* canvas = nullptr;
      // There is no break, so the last root with this name is the one used.
      for (engine::GameObject* root : scene.GetRootGameObjects())
        if (root->Name() == "Canvas") canvas = root;
      auto widgets = engine::Resources::LoadTemplate(UiLabWidgets::kTemplateName);
      if (!canvas || !widgets) {
        engine::Log::Error(std::string("UiLab: the game's widgets (") + UiLabWidgets::kTemplateName +
                           ") have no canvas or template");
        return;
      }
      engine::Instantiate(*widgets, &canvas->GetTransform(), false);
    });
    // The value itself has no use; initializing a static is what makes the lambda run on the first
    // call and not again.
    return true;
  }();
  (void)registered;
}

}  // namespace Vorn
