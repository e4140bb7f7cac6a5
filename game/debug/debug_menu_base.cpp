// DebugMenuBase: building the menu once, its groups and controls, and the three fixed buttons.
#include "game/debug/debug_menu_base.h"

#include <algorithm>
#include <limits>

#include "engine/core/engine_reset.h"
#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/render/screen.h"
#include "engine/rx/object_streams.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "game/debug/debug_menu_button_content.h"
#include "game/debug/debug_menu_header.h"
#include "game/flow/sequence_manager.h"

namespace Vorn {
namespace {

engine::Ref<DebugMenuBase>& Live() {
  static engine::Ref<DebugMenuBase> live;
  static const bool registered = [] {
    engine::EngineReset::Register(
        "game.debug.menu", [] { Live() = {}; }, engine::ResetStage::Singletons);
    return true;
  }();
  (void)registered;
  return live;
}

// Lets a click through when none was accepted within the interval before it.
class ClickGate {
 public:
  bool Accept() {
    const double now = engine::Time::Now();
    // Frame times are sums of 1/60 s: allow for rounding at exactly the interval.
    if (now - last_ + 1e-6 < DebugMenuBase::kClickIntervalSeconds) return false;
    last_ = now;
    return true;
  }

 private:
  double last_ = -std::numeric_limits<double>::infinity();
};

void WireFixed(engine::Button* button, const DebugMenuBase& owner, std::function<void()> action) {
  if (button == nullptr) return;
  button->OnClickedAsObservable()
      .Subscribe([gate = ClickGate(), action = std::move(action)]() mutable {
        if (gate.Accept()) action();
      })
      .AddTo(owner);
}

}  // namespace

DebugMenuBase* DebugMenuBase::Instance() { return Live().Get(); }

DebugMenuBase* DebugMenuBase::Show(const std::string& path) {
  if (Live().Get() == nullptr) {
    auto tmpl = engine::Resources::LoadTemplate(path);
    if (!tmpl) {
      engine::Log::Error("DebugMenu: the template '" + path + "' is not in the resource folder");
      return nullptr;
    }
    engine::GameObject* object = engine::Instantiate(*tmpl);
    if (object == nullptr) return nullptr;
    auto* menu = object->GetComponent<DebugMenuBase>();
    if (menu == nullptr) {
      engine::Log::Error("DebugMenu: the template '" + path + "' has no debug menu on its root");
      engine::DestroyImmediate(object);
      return nullptr;
    }
    Live() = menu->GetRef<DebugMenuBase>();
    menu->Init();
    engine::DontDestroyOnLoad(object);
  }
  DebugMenuBase* menu = Live().Get();
  menu->ShowMenu();
  return menu;
}

void DebugMenuBase::ReadFields(engine::FieldReader& reader) {
  isContentExpand = reader.Bool("isContentExpand", isContentExpand);
  headerTemplate_ = reader.TemplateRef("headerTemplate");
  buttonTemplate_ = reader.TemplateRef("buttonContentTemplate");
  intTemplate_ = reader.TemplateRef("intContentTemplate");
  floatTemplate_ = reader.TemplateRef("floatContentTemplate");
  boolTemplate_ = reader.TemplateRef("boolContentTemplate");
  scrollRect = reader.Ref<engine::ScrollRect>("scrollRect");
  closeButton = reader.Ref<engine::Button>("closeButton");
  bootButton = reader.Ref<engine::Button>("bootButton");
  resetButton = reader.Ref<engine::Button>("resetButton");
}

void DebugMenuBase::Awake() {
  FitScalerToScreen();
  engine::rx::UpdateAsObservable(*this).Subscribe([this] { FitScalerToScreen(); }).AddTo(*this);
}

void DebugMenuBase::FitScalerToScreen() {
  auto* scaler = GetGameObject().GetComponent<engine::CanvasScaler>();
  if (scaler == nullptr) return;
  scaler->SetMatchWidthOrHeight(engine::Screen::Width() >= engine::Screen::Height() ? 1.0f : 0.0f);
}

void DebugMenuBase::Init() {
  WireFixed(closeButton, *this, [this] { Hide(); });
  WireFixed(resetButton, *this, [this] { ResetValue(); });
  WireFixed(bootButton, *this, [this] {
    SequenceManager::Instance().ChangeScene(SceneName::MainGame, true).Forget();
    Hide();
  });
}

void DebugMenuBase::ShowMenu() { GetGameObject().SetActive(true); }

void DebugMenuBase::Hide() { GetGameObject().SetActive(false); }

bool DebugMenuBase::IsShown() const { return GetGameObject().IsActiveSelf(); }

const DebugMenuBase::ContentList* DebugMenuBase::FindGroup(const std::string& key) const {
  for (const auto& [name, list] : groups_)
    if (name == key) return &list;
  return nullptr;
}

DebugMenuBase::ContentList* DebugMenuBase::Group(const std::string& key) {
  return const_cast<ContentList*>(FindGroup(key));
}

engine::GameObject* DebugMenuBase::AddRow(const std::shared_ptr<const engine::Template>& tmpl, const char* what) {
  engine::RectTransform* content = scrollRect != nullptr ? scrollRect->Content() : nullptr;
  if (!tmpl || content == nullptr) {
    engine::Log::Error(std::string("DebugMenu: no ") + what + " template or scroll content");
    return nullptr;
  }
  return engine::Instantiate(*tmpl, &content->GetTransform());
}

std::string DebugMenuBase::AddGroup(const std::string& label) {
  if (FindGroup(label) != nullptr) {
    engine::Log::Error("DebugMenu: the group '" + label + "' exists already");
    return label;
  }
  groups_.emplace_back(label, ContentList{});
  engine::GameObject* row = AddRow(headerTemplate_, "header");
  if (row == nullptr) return label;
  auto* header = row->GetComponent<DebugMenuHeader>();
  if (header == nullptr) {
    engine::Log::Error("DebugMenu: the header template has no Vorn.DebugMenuHeader on its root");
    engine::DestroyImmediate(row);
    return label;
  }
  header->Init("■" + label);
  header->OnClickAsObservable().Subscribe([this, label] { ToggleGroup(label); }).AddTo(*header);
  return label;
}

void DebugMenuBase::ToggleGroup(const std::string& key) {
  ContentList* list = Group(key);
  if (list == nullptr) return;
  // Controls die with the menu; one gone early is skipped rather than deciding the group's state.
  std::erase_if(*list, [](const engine::Ref<DebugMenuContentBase>& c) { return c.Get() == nullptr; });
  if (list->empty()) return;
  const bool show = !list->front()->GetGameObject().IsActiveSelf();
  for (auto& content : *list) content->GetGameObject().SetActive(show);
}

template <class T, class InitFn>
T* DebugMenuBase::AddContent(const std::string& key, const std::shared_ptr<const engine::Template>& tmpl,
                             const char* what, InitFn init) {
  ContentList* list = Group(key);
  if (list == nullptr) {
    engine::Log::Error("DebugMenu: no group '" + key + "' for a " + what);
    return nullptr;
  }
  engine::GameObject* row = AddRow(tmpl, what);
  if (row == nullptr) return nullptr;
  T* content = row->GetComponent<T>();
  if (content == nullptr) {
    engine::Log::Error(std::string("DebugMenu: the ") + what + " template has no " + std::string(T::FullTypeName) +
                       " on its root");
    engine::DestroyImmediate(row);
    return nullptr;
  }
  init(*content);
  row->SetActive(isContentExpand);
  list->push_back(content->template GetRef<DebugMenuContentBase>());
  return content;
}

DebugMenuButtonContent* DebugMenuBase::AddButtonContent(const std::string& key, const std::string& label,
                                                        std::function<void()> onClick) {
  return AddContent<DebugMenuButtonContent>(
      key, buttonTemplate_, "button", [&](DebugMenuButtonContent& c) { c.Init("  " + label, std::move(onClick)); });
}

DebugMenuIntContent* DebugMenuBase::AddIntContent(const std::string& key, const std::string& label,
                                                  DebugMenuIntContent::GetParamDelegate getDelegate,
                                                  DebugMenuIntContent::SetParamDelegate setDelegate, int min, int max) {
  return AddContent<DebugMenuIntContent>(key, intTemplate_, "int control", [&](DebugMenuIntContent& c) {
    c.Init("  " + label, std::move(getDelegate), std::move(setDelegate), min, max);
  });
}

DebugMenuFloatContent* DebugMenuBase::AddFloatContent(const std::string& key, const std::string& label,
                                                      DebugMenuFloatContent::GetParamDelegate getDelegate,
                                                      DebugMenuFloatContent::SetParamDelegate setDelegate, float min,
                                                      float max) {
  return AddContent<DebugMenuFloatContent>(key, floatTemplate_, "float control", [&](DebugMenuFloatContent& c) {
    c.Init("  " + label, std::move(getDelegate), std::move(setDelegate), min, max);
  });
}

DebugMenuBoolContent* DebugMenuBase::AddBoolContent(const std::string& key, const std::string& label,
                                                    DebugMenuBoolContent::GetParamDelegate getDelegate,
                                                    DebugMenuBoolContent::SetParamDelegate setDelegate) {
  return AddContent<DebugMenuBoolContent>(key, boolTemplate_, "bool control", [&](DebugMenuBoolContent& c) {
    c.Init("  " + label, std::move(getDelegate), std::move(setDelegate));
  });
}

void DebugMenuBase::ResetValue() {
  for (auto& [key, list] : groups_)
    for (auto& content : list)
      if (DebugMenuContentBase* c = content.Get()) c->ResetValue();
}

void DebugMenuBase::OnDestroy() {
  ResetValue();
  if (Live().Get() == this) Live() = {};
}

}  // namespace Vorn
