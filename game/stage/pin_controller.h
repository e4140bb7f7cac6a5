// A pin of a stage: ropes are tied to it and the touch ray finds it.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Collider;
}

namespace Vorn {

/// On each pin object (tagged "Pin"). Field: collider (object path; else the object's first
/// collider). Id() is its number within the stage, from 1, given by StageController. Main thread only.
class PinController final : public engine::Component {
 public:
  std::string TypeName() const override { return "Vorn.PinController"; }
  void ReadFields(engine::FieldReader& reader) override;

  void Initialize(int32_t id);
  int32_t Id() const { return id_; }
  engine::Transform* TR() const { return tr_.Get(); }
  engine::Collider* collider() const;

 private:
  engine::Ref<engine::Collider> collider_;
  engine::Ref<engine::Transform> tr_;
  int32_t id_ = 0;
};

}  // namespace Vorn
