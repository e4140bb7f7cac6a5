// The debug menu: a scrolling list of foldable groups of controls bound to the running game.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/debug/debug_menu_bool_content.h"
#include "game/debug/debug_menu_float_content.h"
#include "game/debug/debug_menu_int_content.h"

namespace engine {
class Button;
class ScrollRect;
class Template;
}  // namespace engine

namespace Vorn {

class DebugMenuButtonContent;
class DebugMenuContentBase;

/// Root component of a menu template; a game's menu derives from it and overrides Init. Fields:
/// `isContentExpand` (bool, false: whether new controls start shown), `headerTemplate`,
/// `buttonContentTemplate`, `intContentTemplate`, `floatContentTemplate`, `boolContentTemplate`
/// (resource template names), `scrollRect` (path to the ScrollRect whose content receives the
/// rows), `closeButton`, `resetButton`, `bootButton` (paths to Buttons). Each fixed button accepts
/// one click per kClickIntervalSeconds. The canvas scaler on the root, if any, matches the
/// screen's shorter side, so one layout fits a phone held either way. Main thread only.
class DebugMenuBase : public engine::Component {
 public:
  /// Later clicks on a fixed button within this time of an accepted one are ignored.
  static constexpr double kClickIntervalSeconds = 0.5;
  /// A group's controls in the order they were added.
  using ContentList = std::vector<engine::Ref<DebugMenuContentBase>>;

  /// The first call loads the template at `path` from the resources, instantiates it, runs its
  /// Init() and keeps it across scene changes; every call then shows the menu. Returns the menu,
  /// or null (logged) when the template is missing or has no menu on its root.
  static DebugMenuBase* Show(const std::string& path);
  /// The one menu, null before the first Show.
  static DebugMenuBase* Instance();

  /// Hides the menu; it stays built.
  void Hide();
  bool IsShown() const;
  /// The groups by key, in the order they were added.
  const std::vector<std::pair<std::string, ContentList>>& contentGroupDictionary() const { return groups_; }
  /// The controls of group `key`; null for a key that is no group.
  const ContentList* FindGroup(const std::string& key) const;

  void ReadFields(engine::FieldReader& reader) override;

  bool isContentExpand = false;
  engine::ScrollRect* scrollRect = nullptr;
  engine::Button* closeButton = nullptr;
  engine::Button* bootButton = nullptr;
  engine::Button* resetButton = nullptr;

 protected:
  /// Wires the three fixed buttons. Overrides call it first, then add their groups and controls.
  virtual void Init();
  /// Adds a group and its header ("■" + label) at the end of the list; returns the key (= label).
  /// A label already used is logged and adds nothing.
  std::string AddGroup(const std::string& label);
  /// Each adds a control ("  " + label) at the end of the list, shown per isContentExpand, to
  /// group `key`. Null (logged) when `key` is no group or the template is missing.
  DebugMenuButtonContent* AddButtonContent(const std::string& key, const std::string& label,
                                           std::function<void()> onClick);
  DebugMenuIntContent* AddIntContent(const std::string& key, const std::string& label,
                                     DebugMenuIntContent::GetParamDelegate getDelegate,
                                     DebugMenuIntContent::SetParamDelegate setDelegate, int min, int max);
  DebugMenuFloatContent* AddFloatContent(const std::string& key, const std::string& label,
                                         DebugMenuFloatContent::GetParamDelegate getDelegate,
                                         DebugMenuFloatContent::SetParamDelegate setDelegate, float min, float max);
  DebugMenuBoolContent* AddBoolContent(const std::string& key, const std::string& label,
                                       DebugMenuBoolContent::GetParamDelegate getDelegate,
                                       DebugMenuBoolContent::SetParamDelegate setDelegate);

  void Awake() override;
  /// Resets every control first, so the bound values go back to their build-time values.
  void OnDestroy() override;

 private:
  void ShowMenu();
  void ResetValue();
  void ToggleGroup(const std::string& key);
  ContentList* Group(const std::string& key);
  /// Instantiates a row template at the end of the scroll content; null (logged) when it cannot.
  engine::GameObject* AddRow(const std::shared_ptr<const engine::Template>& tmpl, const char* what);
  template <class T, class InitFn>
  T* AddContent(const std::string& key, const std::shared_ptr<const engine::Template>& tmpl, const char* what,
                InitFn init);
  void FitScalerToScreen();

  std::shared_ptr<const engine::Template> headerTemplate_, buttonTemplate_, intTemplate_, floatTemplate_, boolTemplate_;
  std::vector<std::pair<std::string, ContentList>> groups_;
};

}  // namespace Vorn
