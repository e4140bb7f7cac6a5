// DebugConsoleSupporter: console start-up and its canvas adjustments.
#include "game/debug/debug_console_supporter.h"

#include <algorithm>

#include "engine/core/find.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/runtime/application_hooks.h"
#include "engine/rx/object_streams.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "framework/core/basic_config.h"
#include "framework/debug/kq_debug.h"
#include "game/debug/debug_options.h"
#include "game/debug/frame_rate_readout.h"
#include "platform/console/debug_console.h"
#include "platform/screen/safe_area_fitter.h"

namespace Vorn {

using platform::console::DebugConsole;

void DebugConsoleSupporter::RegisterOnLoaded() {
  engine::ApplicationHooks::OnLoaded(std::string(FullTypeName), [] { InitializeOnLoad(); });
}

void DebugConsoleSupporter::InitializeOnLoad() {
  if (!KQ::BasicConfig::IsDebugModeActive()) return;
  // The game's lines (analytics and the framework's) go to the basic log; without a shown log
  // the viewer would never exist and the edge swipe would open nothing.
  KQ::KQDebug::ShowBasicLog();
  DebugConsole::Initialize();
  DebugConsole::Register(DebugOptions::Current());
  Setup();
}

void DebugConsoleSupporter::Setup() {
  const std::string name(FullTypeName);
  engine::Log::Info("Begin " + name);
  engine::GameObject* host = engine::FindGameObject(DebugConsole::kRootName);
  if (host != nullptr) {
    auto* supporter = host->GetComponent<DebugConsoleSupporter>();
    if (supporter == nullptr) supporter = host->AddComponent<DebugConsoleSupporter>();
    supporter->DoSetup();
  } else {
    engine::Log::Error(std::string(DebugConsole::kRootName) + " is not found.");
  }
  engine::Log::Info("End " + name);
}

void DebugConsoleSupporter::DoSetup() {
  root = engine::FindGameObject(DebugConsole::kRootName);
  if (root == nullptr) return;
  SetupEveryCanvas();
  engine::rx::UpdateAsObservable(*this)
      .Subscribe([this](engine::rx::Unit) {
        if (root != nullptr && root->GetTransform().ChildCount() != lastChildCount_) SetupEveryCanvas();
      })
      .AddTo(*this);
  SetupTriggerSize();
  PlaceOverTheGame();
}

void DebugConsoleSupporter::SetupEveryCanvas() {
  lastChildCount_ = root->GetTransform().ChildCount();
  // Hidden canvases too: the console's panel is hidden until opened, and opening it changes no
  // child count, so it would otherwise never be fitted.
  for (engine::CanvasScaler* scaler : root->GetComponentsInChildren<engine::CanvasScaler>(true)) SetupCanvas(scaler);
}

void DebugConsoleSupporter::SetupCanvas(engine::CanvasScaler* scaler) {
  if (scaler == nullptr) return;
  if (std::find(canvasScalerList.begin(), canvasScalerList.end(), scaler) != canvasScalerList.end()) return;
  canvasScalerList.push_back(scaler);
  scaler->SetUiScaleMode(engine::CanvasScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution(Resolution);
  scaler->SetMatchWidthOrHeight(1.0f);

  engine::GameObject& canvas = scaler->GetGameObject();
  const std::vector<engine::Transform*> before = canvas.GetTransform().Children();
  engine::GameObject* safe = engine::GameObject::Create(SafeAreaObjectName, &canvas.GetTransform());
  auto* safeRect = safe->AddComponent<engine::RectTransform>();
  safeRect->SetAnchors({0, 0}, {1, 1});
  safeRect->SetSizeDelta({0, 0});
  for (engine::Transform* child : before) child->SetParent(&safe->GetTransform(), false);
  auto* fitter = canvas.AddComponent<platform::SafeAreaFitter>();
  fitter->SetPanel(safeRect);
  fitter->Fit();
}

void DebugConsoleSupporter::SetupTriggerSize() {
  engine::GameObject* container = engine::FindGameObject(DebugConsole::kTriggerContainerName);
  auto* rect = container != nullptr ? container->GetComponent<engine::RectTransform>() : nullptr;
  if (rect == nullptr) {
    engine::Log::Error(std::string(DebugConsole::kTriggerContainerName) + " is not found.");
    return;
  }
  rect->SetSizeDelta(TriggerSize);
}

void DebugConsoleSupporter::PlaceOverTheGame() {
  engine::GameObject* container = engine::FindGameObject(DebugConsole::kTriggerContainerName);
  auto* rect = container != nullptr ? container->GetComponent<engine::RectTransform>() : nullptr;
  if (rect != nullptr) {
    rect->SetAnchors({1, 1}, {1, 1});
    rect->SetPivot({1, 1});
    rect->SetAnchoredPosition({-8, -52});
    engine::GameObject* readout = engine::GameObject::Create(FrameRateObjectName, rect->GetTransform().Parent());
    auto* r = readout->AddComponent<engine::RectTransform>();
    r->SetAnchors({1, 1}, {1, 1});
    r->SetPivot({1, 1});
    r->SetAnchoredPosition({-8, -52 - TriggerSize.y - 4});
    r->SetSizeDelta({TriggerSize.x, 22});
    auto* back = readout->AddComponent<engine::UiImage>();
    back->SetColor(engine::Color::Rgb(0x2B, 0x34, 0x45, 0xD8));
    back->SetRaycastTarget(false);
    engine::GameObject* label = engine::GameObject::Create("Text", &readout->GetTransform());
    auto* lr = label->AddComponent<engine::RectTransform>();
    lr->SetAnchors({0, 0}, {1, 1});
    lr->SetSizeDelta({0, 0});
    auto* text = label->AddComponent<engine::Text>();
    text->SetFont("DejaVuSans-Bold");
    text->SetFontSize(14);
    text->SetColor(engine::Color::White());
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    text->SetRaycastTarget(false);
    text->SetText(FrameRateLabel(0.0));
    readout->AddComponent<FrameRateReadout>()->SetText(text);
  }
  // The panel is hidden until opened, so it is looked up from the root, not among active objects.
  engine::Transform* window =
      root != nullptr
          ? root->GetTransform().Find(std::string(DebugConsole::kPanelName) + "/" + SafeAreaObjectName + "/Window")
          : nullptr;
  if (auto* w = window != nullptr ? window->GetGameObject().GetComponent<engine::RectTransform>() : nullptr) {
    w->SetAnchoredPosition(w->AnchoredPosition() + glm::vec2(0, BannerClearance / 2));
    w->SetSizeDelta(w->SizeDelta() - glm::vec2(0, BannerClearance));
  }
}

}  // namespace Vorn
