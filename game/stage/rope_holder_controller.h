// The container one rope's simulation runs under.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace Vorn {

/// Root of the "RopeHolder" template. Field: solverTr (object path; the holder itself when
/// absent), under which the rope is placed. Main thread only.
class RopeHolderController final : public engine::Component {
 public:
  std::string TypeName() const override { return "Vorn.RopeHolderController"; }
  void ReadFields(engine::FieldReader& reader) override;
  engine::Transform* SolverTr() const;

 private:
  engine::Ref<engine::Transform> solverTr_;
};

}  // namespace Vorn
