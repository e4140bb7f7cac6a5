// What the debug console lists: options containers and the explicit table of their properties.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/rx/subject.h"

namespace platform::console {

/// An integer property shown as a slider with minus and plus buttons of `step`.
struct IntOption {
  int min = 0;
  int max = 100;
  int step = 1;
  std::function<int()> get;
  std::function<void(int)> set;
};
/// A flag shown as a toggle.
struct BoolOption {
  std::function<bool()> get;
  std::function<void(bool)> set;
};
/// An action shown as a button.
struct ActionOption {
  std::function<void()> run;
};

/// One row of the table: the member's own name, the name the console shows, and its kind.
struct OptionEntry {
  std::string name;
  std::string displayName;
  std::variant<IntOption, BoolOption, ActionOption> kind;
};

/// The value an integer option accepts for `value`: clamped to [min, max], then snapped to the
/// step grid that starts at min (a step below 1 counts as 1).
int AcceptedValue(const IntOption& option, int value);

/// A container of options. There is no reflection here: each container lists its properties and
/// actions in Properties(), in the order the console shows them. Main thread only.
class OptionsContainer {
 public:
  virtual ~OptionsContainer() = default;
  /// The table of the container's options.
  virtual std::vector<OptionEntry> Properties() = 0;
  /// The property-changed notification: (sender, property name).
  engine::rx::Observable<std::pair<OptionsContainer*, std::string>> PropertyChanged() const {
    return changed_.AsObservable();
  }

 protected:
  void OnPropertyChanged(const std::string& propertyName) { changed_.OnNext({this, propertyName}); }

 private:
  engine::rx::Subject<std::pair<OptionsContainer*, std::string>> changed_;
};

}  // namespace platform::console
