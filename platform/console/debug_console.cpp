// DebugConsole: the trigger and panel objects, built in code on the UI toolkit.
#include "platform/console/debug_console.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/engine_reset.h"
#include "engine/core/game_object.h"
#include "engine/rx/object_streams.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/vertical_layout_group.h"

namespace platform::console {

int AcceptedValue(const IntOption& option, int value) {
  const int lo = std::min(option.min, option.max);
  const int hi = std::max(option.min, option.max);
  const long step = std::max(option.step, 1);
  const long offset = static_cast<long>(std::clamp(value, lo, hi)) - lo;
  const long snapped = lo + (offset + step / 2) / step * step;
  return static_cast<int>(snapped > hi ? snapped - step : snapped);
}

namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;

const Color kInk = Color::Rgb(0x2B, 0x34, 0x45);
const Color kMuted = Color::Rgb(0x6B, 0x77, 0x8C);
const Color kAccent = Color::Rgb(0x3C, 0x7B, 0xE0);
const Color kCard = Color::Rgb(0xFF, 0xFF, 0xFF);
const Color kSheet = Color::Rgb(0xEE, 0xF2, 0xF8);
const Color kTrack = Color::Rgb(0xD5, 0xDC, 0xE6);
const Color kOn = Color::Rgb(0x3D, 0xBE, 0x8B);

struct State {
  GameObject* root = nullptr;
  GameObject* panel = nullptr;
  RectTransform* content = nullptr;
  std::vector<std::shared_ptr<OptionsContainer>> containers;
};

State& S() {
  static State state;
  static const bool registered = [] {
    engine::EngineReset::Register("platform.console", [] {
      S().root = nullptr;
      S().panel = nullptr;
      S().content = nullptr;
      S().containers.clear();
    });
    return true;
  }();
  (void)registered;
  return state;
}

RectTransform* Rect(GameObject* parent, const std::string& name, glm::vec2 anchorMin, glm::vec2 anchorMax,
                    glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
  GameObject* go = GameObject::Create(name, parent ? &parent->GetTransform() : nullptr);
  auto* rect = go->AddComponent<RectTransform>();
  rect->SetAnchors(anchorMin, anchorMax);
  rect->SetPivot(pivot);
  rect->SetAnchoredPosition(position);
  rect->SetSizeDelta(size);
  return rect;
}

RectTransform* Fill(GameObject* parent, const std::string& name) {
  return Rect(parent, name, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
}

engine::UiImage* Paint(RectTransform* rect, Color color, float radius, bool raycast = true) {
  auto* image = rect->GetGameObject().AddComponent<engine::UiImage>();
  image->SetColor(color);
  image->SetCornerRadius(radius);
  image->SetRaycastTarget(raycast);
  return image;
}

engine::Text* Label(RectTransform* rect, const std::string& text, float size, Color color, engine::TextAnchor align) {
  auto* label = rect->GetGameObject().AddComponent<engine::Text>();
  label->SetText(text);
  label->SetFontSize(size);
  label->SetColor(color);
  label->SetAlignment(align);
  label->SetRaycastTarget(false);
  return label;
}

engine::Button* MakeButton(RectTransform* rect, Color color, const std::string& caption, float fontSize,
                           Color captionColor) {
  Paint(rect, color, 12.0f);
  auto* button = rect->GetGameObject().AddComponent<engine::Button>();
  Label(Fill(&rect->GetGameObject(), "Caption"), caption, fontSize, captionColor, engine::TextAnchor::MiddleCenter);
  return button;
}

GameObject* MakeCanvas(GameObject* root, const std::string& name, int order) {
  GameObject* go = GameObject::Create(name, &root->GetTransform());
  go->AddComponent<RectTransform>();
  go->AddComponent<engine::Canvas>()->SetSortingOrder(order);
  auto* scaler = go->AddComponent<engine::CanvasScaler>();
  scaler->SetReferenceResolution({1334, 750});
  scaler->SetMatchWidthOrHeight(1.0f);
  return go;
}

// The panel's per-frame refresh: rows show what the getters say, even when the game changed it.
class PanelRefresh final : public engine::Component {
 public:
  std::string TypeName() const override { return "DebugConsolePanelRefresh"; }
  std::vector<std::function<void()>> refreshers;

 protected:
  void Awake() override {
    engine::rx::UpdateAsObservable(*this)
        .Subscribe([this](engine::rx::Unit) {
          for (auto& refresh : refreshers) refresh();
        })
        .AddTo(*this);
  }
};

void AddIntRow(RectTransform* content, const OptionEntry& entry, const IntOption& option, PanelRefresh& refresh) {
  auto* row = Rect(&content->GetGameObject(), "Option:" + entry.name, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 96});
  Paint(row, kCard, 14.0f, false);
  Label(Rect(&row->GetGameObject(), "Label", {0, 1}, {1, 1}, {0, 1}, {16, -8}, {-120, 34}), entry.displayName, 21, kInk,
        engine::TextAnchor::MiddleLeft);
  auto* value = Label(Rect(&row->GetGameObject(), "Value", {1, 1}, {1, 1}, {1, 1}, {-16, -8}, {100, 34}), "", 22,
                      kAccent, engine::TextAnchor::MiddleRight);
  Label(Rect(&row->GetGameObject(), "Range", {0, 1}, {1, 1}, {0.5f, 1}, {0, -8}, {-32, 34}),
        std::to_string(option.min) + " – " + std::to_string(option.max), 15, kMuted, engine::TextAnchor::MiddleCenter);
  auto* minus = MakeButton(Rect(&row->GetGameObject(), "Minus", {0, 0}, {0, 0}, {0, 0}, {12, 10}, {52, 44}), kSheet,
                           "−", 28, kInk);
  auto* plus = MakeButton(Rect(&row->GetGameObject(), "Plus", {1, 0}, {1, 0}, {1, 0}, {-12, 10}, {52, 44}), kSheet, "+",
                          28, kInk);
  auto* track = Rect(&row->GetGameObject(), "Slider", {0, 0}, {1, 0}, {0.5f, 0}, {0, 22}, {-156, 20});
  Paint(track, kTrack, 10.0f);
  auto* slider = track->GetGameObject().AddComponent<engine::Slider>();
  auto* fill = Rect(&track->GetGameObject(), "Fill", {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0});
  Paint(fill, kAccent, 10.0f, false);
  auto* handle = Rect(&track->GetGameObject(), "Handle", {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {30, 30});
  Paint(handle, kCard, 15.0f, false)->SetOutline(kAccent, 3.0f);
  slider->SetRange(static_cast<float>(std::min(option.min, option.max)),
                   static_cast<float>(std::max(option.min, option.max)));
  slider->SetWholeNumbers(true);
  slider->SetFillRect(fill);
  slider->SetHandleRect(handle);

  auto set = [option](int wanted) {
    const int accepted = AcceptedValue(option, wanted);
    if (option.get && accepted == option.get()) return;
    if (option.set) option.set(accepted);
  };
  slider->OnValueChangedAsObservable()
      .Subscribe([set](float v) { set(static_cast<int>(std::lround(v))); })
      .AddTo(*slider);
  minus->OnClickedAsObservable()
      .Subscribe([set, option] { set((option.get ? option.get() : 0) - std::max(option.step, 1)); })
      .AddTo(*minus);
  plus->OnClickedAsObservable()
      .Subscribe([set, option] { set((option.get ? option.get() : 0) + std::max(option.step, 1)); })
      .AddTo(*plus);
  refresh.refreshers.push_back([option, slider, value, shown = std::optional<int>()]() mutable {
    const int v = option.get ? option.get() : 0;
    if (shown == v) return;
    shown = v;
    slider->SetValue(static_cast<float>(v), false);
    value->SetText(std::to_string(v));
  });
}

void AddBoolRow(RectTransform* content, const OptionEntry& entry, const BoolOption& option, PanelRefresh& refresh) {
  auto* row = Rect(&content->GetGameObject(), "Option:" + entry.name, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 64});
  Paint(row, kCard, 14.0f, false);
  auto* label = Label(Rect(&row->GetGameObject(), "Label", {0, 0}, {1, 1}, {0, 0.5f}, {16, 0}, {-112, -8}),
                      entry.displayName, 17, kInk, engine::TextAnchor::MiddleLeft);
  label->SetHorizontalOverflow(engine::HorizontalOverflow::Wrap);
  auto* track = Rect(&row->GetGameObject(), "Toggle", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-14, 0}, {68, 36});
  Paint(track, kTrack, 18.0f);
  auto* markImage = Paint(Fill(&track->GetGameObject(), "On"), kOn, 18.0f, false);
  // One knob over the track, at the left while off and at the right while on.
  auto* knob = Rect(&track->GetGameObject(), "Knob", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {3, 0}, {30, 30});
  Paint(knob, kCard, 15.0f, false);
  auto place = [knob](bool on) {
    knob->SetAnchors({on ? 1.0f : 0.0f, 0.5f}, {on ? 1.0f : 0.0f, 0.5f});
    knob->SetPivot({on ? 1.0f : 0.0f, 0.5f});
    knob->SetAnchoredPosition({on ? -3.0f : 3.0f, 0});
  };
  auto* toggle = track->GetGameObject().AddComponent<engine::Toggle>();
  toggle->SetGraphic(markImage);
  toggle->SetIsOn(option.get && option.get(), false);
  place(toggle->IsOn());
  toggle->OnValueChangedAsObservable()
      .Subscribe([option, place](bool on) {
        place(on);
        if (option.set && (!option.get || option.get() != on)) option.set(on);
      })
      .AddTo(*toggle);
  refresh.refreshers.push_back([option, toggle, place] {
    const bool on = option.get && option.get();
    if (toggle->IsOn() == on) return;
    toggle->SetIsOn(on, false);
    place(on);
  });
}

void AddActionRow(RectTransform* content, const OptionEntry& entry, const ActionOption& option) {
  auto* row = Rect(&content->GetGameObject(), "Option:" + entry.name, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 56});
  auto* button = MakeButton(row, kAccent, entry.displayName, 21, Color::White());
  button->OnClickedAsObservable()
      .Subscribe([option] {
        if (option.run) option.run();
      })
      .AddTo(*button);
}

void BuildRows() {
  State& s = S();
  if (s.content == nullptr) return;
  auto& children = s.content->GetTransform().Children();
  for (engine::Transform* child : std::vector<engine::Transform*>(children.begin(), children.end()))
    engine::DestroyImmediate(&child->GetGameObject());
  auto* refresh = s.content->GetGameObject().GetComponent<PanelRefresh>();
  refresh->refreshers.clear();
  for (const auto& container : s.containers) {
    for (const OptionEntry& entry : container->Properties()) {
      if (const auto* i = std::get_if<IntOption>(&entry.kind))
        AddIntRow(s.content, entry, *i, *refresh);
      else if (const auto* b = std::get_if<BoolOption>(&entry.kind))
        AddBoolRow(s.content, entry, *b, *refresh);
      else
        AddActionRow(s.content, entry, std::get<ActionOption>(entry.kind));
    }
  }
  for (auto& r : refresh->refreshers) r();
}

}  // namespace

void DebugConsole::Initialize() {
  State& s = S();
  if (s.root != nullptr) return;
  s.root = GameObject::Create(kRootName);
  engine::DontDestroyOnLoad(s.root);

  GameObject* triggerCanvas = MakeCanvas(s.root, "DebugConsoleTriggerCanvas", 30000);
  auto* container = Rect(triggerCanvas, kTriggerContainerName, {0, 1}, {0, 1}, {0, 1}, {8, -8}, {96, 96});
  auto* trigger = MakeButton(Fill(&container->GetGameObject(), "Button"), Color::Rgb(0x2B, 0x34, 0x45, 0xD8), "DEBUG",
                             15, Color::White());
  trigger->OnClickedAsObservable()
      .Subscribe([] {
        if (IsPanelShown())
          HidePanel();
        else
          ShowPanel();
      })
      .AddTo(*trigger);

  GameObject* panelCanvas = MakeCanvas(s.root, kPanelName, 30001);
  s.panel = panelCanvas;
  // The dim layer takes every touch, so nothing under the open panel is pressed by mistake.
  Paint(Fill(panelCanvas, "Dim"), Color::Rgb(0x10, 0x14, 0x1C, 0x90), 0.0f);
  auto* sheet = Rect(panelCanvas, "Window", {0.5f, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {412, -24});
  Paint(sheet, kSheet, 20.0f);
  Label(Rect(&sheet->GetGameObject(), "Title", {0, 1}, {1, 1}, {0, 1}, {20, -10}, {-90, 48}), "Debug Console", 24, kInk,
        engine::TextAnchor::MiddleLeft);
  auto* close = MakeButton(Rect(&sheet->GetGameObject(), "Close", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {52, 48}), kCard,
                           "×", 30, kInk);
  close->OnClickedAsObservable().Subscribe([] { HidePanel(); }).AddTo(*close);
  auto* view = Rect(&sheet->GetGameObject(), "List", {0, 0}, {1, 1}, {0.5f, 0}, {0, 10}, {-20, -78});
  Paint(view, Color::Clear(), 0.0f);
  auto* content = Rect(&view->GetGameObject(), "Content", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {392, 0});
  auto* layout = content->GetGameObject().AddComponent<engine::VerticalLayoutGroup>();
  layout->SetSpacing(8);
  layout->SetPadding({0, 0, 0, 8});
  layout->SetFitHeight(true);
  auto* scroll = view->GetGameObject().AddComponent<engine::ScrollRect>();
  scroll->SetContent(content);
  content->GetGameObject().AddComponent<PanelRefresh>();
  s.content = content;
  panelCanvas->SetActive(false);
}

bool DebugConsole::IsInitialized() { return S().root != nullptr; }
engine::GameObject* DebugConsole::Root() { return S().root; }

void DebugConsole::Register(std::shared_ptr<OptionsContainer> container) {
  if (!container) return;
  auto& list = S().containers;
  if (std::find(list.begin(), list.end(), container) != list.end()) return;
  list.push_back(std::move(container));
  if (IsPanelShown()) BuildRows();
}

const std::vector<std::shared_ptr<OptionsContainer>>& DebugConsole::Containers() { return S().containers; }

void DebugConsole::ShowPanel() {
  State& s = S();
  if (s.panel == nullptr) return;
  s.panel->SetActive(true);
  BuildRows();
}

void DebugConsole::HidePanel() {
  if (S().panel != nullptr) S().panel->SetActive(false);
}

bool DebugConsole::IsPanelShown() { return S().panel != nullptr && S().panel->IsActiveSelf(); }

}  // namespace platform::console
