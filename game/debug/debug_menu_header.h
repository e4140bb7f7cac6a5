// A group's header in the debug menu: its title, and a button that folds the group.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/rx/observable.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace Vorn {

/// Fields: `label` (path to a Text), `button` (path to a Button). Main thread only.
class DebugMenuHeader final : public engine::Component {
 public:
  static constexpr std::string_view FullTypeName = "Vorn.DebugMenuHeader";
  std::string TypeName() const override { return std::string(FullTypeName); }
  void ReadFields(engine::FieldReader& reader) override;

  /// Sets the header's text.
  void Init(const std::string& labelText);
  /// The button's clicks; never emits when the template has no button.
  engine::rx::Observable<engine::rx::Unit> OnClickAsObservable() const;

  engine::Text* label = nullptr;
  engine::Button* button = nullptr;
};

}  // namespace Vorn
