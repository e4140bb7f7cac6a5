// Cost of a UI frame: a canvas of 200 controls laid out with 10 touches dispatched, then drawn.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_components.h"

namespace {

using engine::Color;

constexpr int kControls = 200;
constexpr int kTouches = 10;

// 20 columns x 10 rows of buttons and toggles, each a rounded image, half of them labelled.
void BuildCanvas() {
  engine::GameObject* root = engine::GameObject::Create("Canvas");
  root->AddComponent<engine::RectTransform>();
  root->AddComponent<engine::Canvas>();
  root->AddComponent<engine::CanvasScaler>();
  for (int i = 0; i < kControls; ++i) {
    engine::GameObject* go = engine::GameObject::Create("Control" + std::to_string(i), &root->GetTransform());
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetAnchoredPosition({8.0f + (i % 20) * 66.0f, 8.0f + (i / 20) * 74.0f});
    rt->SetSizeDelta({60, 66});
    auto* image = go->AddComponent<engine::UiImage>();
    image->SetColor(Color::Rgb(255, 138, 61));
    image->SetCornerRadius(14);
    if (i % 2 == 0) {
      go->AddComponent<engine::Button>()->OnClickedAsObservable().Subscribe([] {});
      engine::GameObject* label = engine::GameObject::Create("Label", &go->GetTransform());
      auto* lrt = label->AddComponent<engine::RectTransform>();
      lrt->SetAnchors({0, 0}, {1, 1});
      lrt->SetSizeDelta({0, 0});
      auto* text = label->AddComponent<engine::Text>();
      text->SetText(std::to_string(i));
      text->SetFontSize(20);
      text->SetRaycastTarget(false);
    } else {
      go->AddComponent<engine::Toggle>();
    }
  }
}

// One frame of input: ten fingers go down, move, and lift, over different controls.
void FeedTouches(int64_t frame) {
  engine::Input::BeginFrame();
  const int phase = static_cast<int>(frame % 3);
  for (int f = 0; f < kTouches; ++f) {
    glm::vec2 at{40.0f + f * 130.0f + phase * 6.0f, 40.0f + (f % 10) * 74.0f};
    if (phase == 0)
      engine::Input::FingerDown(f, at);
    else if (phase == 1)
      engine::Input::FingerMove(f, at);
    else
      engine::Input::FingerUp(f, at);
  }
}

class UiFixture {
 public:
  explicit UiFixture(bool draw) {
    engine::SceneManager::Init();
    engine::RegisterUiComponents();
    engine::Input::Reset();
    engine::EventSystem::Reset();
    if (draw) device_ = engine::RenderDevice::CreateHeadless(1334, 750);
    engine::Screen::SetSizeForTesting(1334, 750);
    BuildCanvas();
  }
  ~UiFixture() {
    engine::SceneManager::Shutdown();
    engine::Input::Reset();
    device_.reset();
  }
  engine::RenderDevice* device() { return device_.get(); }

 private:
  std::unique_ptr<engine::RenderDevice> device_;
};

void BM_UiLayoutAndDispatch(benchmark::State& state) {
  UiFixture ui(false);
  int64_t frame = 0;
  for (auto _ : state) {
    FeedTouches(frame++);
    engine::EventSystem::Process();  // lays out every canvas, then dispatches
  }
  state.SetLabel("200 controls, 10 touches per frame");
}
BENCHMARK(BM_UiLayoutAndDispatch)->Unit(benchmark::kMicrosecond);

void BM_UiLayoutDispatchAndDraw(benchmark::State& state) {
  UiFixture ui(true);
  int64_t frame = 0;
  for (auto _ : state) {
    FeedTouches(frame++);
    engine::EventSystem::Process();
    ui.device()->BeginFrame();
    engine::RenderSystem::DrawFrame(*ui.device());  // software renderer, 1334 x 750
    ui.device()->EndFrame();
  }
  state.SetLabel("200 controls, 10 touches, software drawing 1334x750");
}
BENCHMARK(BM_UiLayoutDispatchAndDraw)->Unit(benchmark::kMillisecond);

}  // namespace
