// A stage's recorded solution: editor-only data for the stage checker and tests.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"

namespace Vorn {

/// Field ropes: [["Pin1", "Pin2"], ...], pin object names under the stage's pins, in laying
/// order (from the first pin to the second). Play never reads it. Main thread only.
class StageSolution final : public engine::Component {
 public:
  std::string TypeName() const override { return "Vorn.StageSolution"; }
  void ReadFields(engine::FieldReader& reader) override;
  const std::vector<std::pair<std::string, std::string>>& Ropes() const { return ropes_; }

 private:
  std::vector<std::pair<std::string, std::string>> ropes_;
};

}  // namespace Vorn
