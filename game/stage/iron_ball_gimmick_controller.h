// The iron ball: a heavy ball that drops when the run starts and kills the character it hits.
#pragma once

#include <string>

#include "engine/core/ref.h"
#include "game/stage/gimmick_controller_base.h"

namespace engine {
class Collider;
}

namespace Vorn {

/// Fields: the base's, collider (object path; else the first collider on this object), mass
/// (10). A hit on a collider tagged "Player" kills the character (while the run is on) and
/// publishes a lost result. Main thread only.
class IronBallGimmickController final : public GimmickControllerBase {
 public:
  std::string TypeName() const override { return "Vorn.IronBallGimmickController"; }
  void ReadFields(engine::FieldReader& reader) override;
  float mass() const { return mass_; }

 protected:
  void OnInitialized() override;

 private:
  engine::Ref<engine::Collider> collider_;
  float mass_ = 10.0f;
  bool subscribed_ = false;
};

}  // namespace Vorn
