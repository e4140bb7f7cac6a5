// UiLab's controller: wires the scene's controls to the status line and animates the gauges.
#include "engine/samples/ui_lab.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/time.h"
#include "engine/runtime/runtime.h"
#include "engine/rx/object_streams.h"
#include "engine/ui/button.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace engine::samples {
namespace {

constexpr float kTimerSeconds = 5.0f;
constexpr float kRopeMetres = 20.0f;
constexpr int kStages = 24;

class UiLabController final : public Component {
 public:
  std::string TypeName() const override { return "Samples.UiLab"; }

  void ReadFields(FieldReader& r) override {
    status_ = Take<Text>(r, "status");
    play_ = Take<Button>(r, "play");
    second_ = Take<Button>(r, "second");
    toggle_ = Take<Toggle>(r, "toggle");
    slider_ = Take<Slider>(r, "slider");
    sliderLabel_ = Take<Text>(r, "sliderLabel");
    input_ = Take<InputField>(r, "input");
    timer_ = Take<UiImage>(r, "timer");
    seconds_ = Take<Text>(r, "seconds");
    gauge_ = Take<UiImage>(r, "gauge");
    metres_ = Take<Text>(r, "metres");
    level_ = Take<UiImage>(r, "level");
    listContent_ = Take<RectTransform>(r, "listContent");
    knob_ = Take<EventTrigger>(r, "knob");
  }

 protected:
  void Start() override {
    if (Button* b = play_.Get())
      b->OnClickedAsObservable()
          .Subscribe([this] { Say("<color=#FF8A3D>Play</color> clicked " + Times(++plays_)); })
          .AddTo(*this);
    if (Button* b = second_.Get())
      b->OnClickedAsObservable()
          .Subscribe([this] { Say("<color=#4FA3E0>Second button</color> clicked " + Times(++seconds_n_)); })
          .AddTo(*this);
    if (Toggle* t = toggle_.Get())
      t->OnValueChangedAsObservable()
          .Subscribe([this](bool on) {
            if (Button* b = second_.Get()) b->SetInteractable(on);
            Say(on ? "Second button <color=#3DBE8B>enabled</color>" : "Second button <color=red>disabled</color>");
          })
          .AddTo(*this);
    if (Slider* s = slider_.Get()) {
      s->OnValueChangedAsObservable().Subscribe([this](float v) { ShowVolume(v, true); }).AddTo(*this);
      ShowVolume(s->Value(), false);
    }
    if (InputField* f = input_.Get())
      f->OnEndEditAsObservable()
          .Subscribe([this](const std::string& name) {
            std::string shown;
            for (char c : name) shown += c == '<' ? '(' : c;  // typed text is shown, never read as tags
            Say(shown.empty() ? std::string("No name typed") : "Hello, <color=#FF8A3D>" + shown + "</color>!");
          })
          .AddTo(*this);
    if (EventTrigger* k = knob_.Get()) {
      k->OnDragAsObservable().Subscribe([this](const PointerEvent& e) { DragKnob(e.delta.x); }).AddTo(*this);
      k->OnEndDragAsObservable()
          .Subscribe([this](const PointerEvent&) { Say("Ball dropped at " + KnobPercent()); })
          .AddTo(*this);
    }
    BuildStages();
    rx::UpdateAsObservable(*this).Subscribe([this] { Tick(); }).AddTo(*this);
  }

 private:
  template <class T>
  static Ref<T> Take(FieldReader& r, const char* name) {
    T* t = r.Ref<T>(name);
    return t ? t->template GetRef<T>() : Ref<T>();
  }

  static std::string Times(int n) { return n == 1 ? "once" : std::to_string(n) + " times"; }

  void Say(const std::string& line) {
    if (Text* t = status_.Get()) t->SetText(line);
  }

  void ShowVolume(float v, bool announce) {
    const int n = static_cast<int>(std::lround(v));
    if (Text* t = sliderLabel_.Get()) t->SetText("Volume " + std::to_string(n));
    if (UiImage* i = level_.Get()) i->SetFillAmount(v / 10.0f);
    if (announce) Say("Volume set to <color=#4FA3E0>" + std::to_string(n) + "</color>");
  }

  // The ball slides along its pad with the finger and stays on it.
  void DragKnob(float screenDx) {
    EventTrigger* k = knob_.Get();
    auto* rt = k ? k->GetGameObject().GetComponent<RectTransform>() : nullptr;
    RectTransform* pad = rt ? rt->ParentRect() : nullptr;
    if (!pad || pad->ScreenScale().x <= 0) return;
    const float limit = pad->LocalRect().Width() * 0.5f - rt->SizeDelta().x * 0.5f - 6;
    glm::vec2 p = rt->AnchoredPosition();
    p.x = std::clamp(p.x + screenDx / pad->ScreenScale().x, -limit, limit);
    rt->SetAnchoredPosition(p);
  }

  std::string KnobPercent() const {
    EventTrigger* k = knob_.Get();
    auto* rt = k ? k->GetGameObject().GetComponent<RectTransform>() : nullptr;
    RectTransform* pad = rt ? rt->ParentRect() : nullptr;
    if (!pad) return "?";
    const float limit = pad->LocalRect().Width() * 0.5f - rt->SizeDelta().x * 0.5f - 6;
    const int pct = static_cast<int>(std::lround((rt->AnchoredPosition().x + limit) / (2 * limit) * 100));
    return "<color=#FF8A3D>" + std::to_string(pct) + "%</color>";
  }

  void BuildStages() {
    RectTransform* content = listContent_.Get();
    if (!content) return;
    for (int i = 1; i <= kStages; ++i) {
      GameObject* row = GameObject::Create("Stage" + std::to_string(i), &content->GetTransform());
      row->AddComponent<RectTransform>()->SetSizeDelta({0, 58});
      auto* bg = row->AddComponent<UiImage>();
      bg->SetColor(Color::White());
      bg->SetCornerRadius(16);
      bg->SetOutline(Color::Rgb(220, 230, 242), 2);
      auto* button = row->AddComponent<Button>();
      button->SetColors(Color::White(), Color::Rgb(214, 230, 250), Color::Rgb(200, 205, 214, 160));
      button->OnClickedAsObservable()
          .Subscribe([this, i] { Say("Stage <color=#FF8A3D>" + std::to_string(i) + "</color> chosen"); })
          .AddTo(*this);
      AddLabel(*row, "Stage " + std::to_string(i), TextAnchor::MiddleLeft, Color::Rgb(52, 64, 90));
      const int stars = (i * 7) % 4;
      std::string starText = "<color=#F2B600>" + std::string();
      for (int s = 0; s < 3; ++s) starText += s == stars ? "</color><color=#C9D2E0>★" : "★";
      starText += "</color>";
      AddLabel(*row, starText, TextAnchor::MiddleRight, Color::White());
    }
  }

  static void AddLabel(GameObject& row, const std::string& text, TextAnchor align, Color color) {
    GameObject* go = GameObject::Create("Label", &row.GetTransform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({-40, 0});
    auto* t = go->AddComponent<Text>();
    t->SetText(text);
    t->SetFontSize(22);
    t->SetColor(color);
    t->SetAlignment(align);
    t->SetRaycastTarget(false);
  }

  void Tick() {
    elapsed_ += static_cast<float>(Time::DeltaTime());
    const float inCycle = std::fmod(elapsed_, kTimerSeconds);
    if (UiImage* i = timer_.Get()) i->SetFillAmount(1.0f - inCycle / kTimerSeconds);
    if (Text* t = seconds_.Get()) t->SetText(std::to_string(static_cast<int>(std::ceil(kTimerSeconds - inCycle))));
    // The rope gauge spends two metres a second and starts again when it is empty.
    const float metres = kRopeMetres - std::fmod(elapsed_ * 2.0f, kRopeMetres);
    if (UiImage* g = gauge_.Get()) g->SetFillAmount(metres / kRopeMetres);
    if (Text* t = metres_.Get()) {
      char buf[16];
      std::snprintf(buf, sizeof buf, "%.1fm", static_cast<double>(metres));
      t->SetText(buf);
    }
  }

  Ref<Text> status_, sliderLabel_, seconds_, metres_;
  Ref<Button> play_, second_;
  Ref<Toggle> toggle_;
  Ref<Slider> slider_;
  Ref<InputField> input_;
  Ref<UiImage> timer_, gauge_, level_;
  Ref<RectTransform> listContent_;
  Ref<EventTrigger> knob_;
  int plays_ = 0, seconds_n_ = 0;
  float elapsed_ = 0;
};

void RegisterController() { ComponentRegistry::Register<UiLabController>("Samples.UiLab"); }

}  // namespace

void RegisterUiLab() {
  static bool added = false;
  if (added) return;
  added = true;
  Runtime::AddComponentRegistration(RegisterController);
}

}  // namespace engine::samples
