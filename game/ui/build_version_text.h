// The debug build's version label: "Ver.<version>(#<build>)"; gone outside debug mode.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace Vorn {

/// Beside a Text. In Start: outside debug mode the object is destroyed; in debug mode the text
/// becomes "Ver." + the application's version name + "(#" + the configured build number + ")".
class BuildVersionText final : public engine::Component {
 public:
  static constexpr std::string_view FullTypeName = "Vorn.BuildVersionText";
  std::string TypeName() const override { return std::string(FullTypeName); }

  /// The label for a version name and build number, e.g. ("1.2.0", "45") -> "Ver.1.2.0(#45)".
  static std::string Label(const std::string& version, const std::string& buildNumber);

 protected:
  void Start() override;
};

}  // namespace Vorn
