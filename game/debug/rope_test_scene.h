// The rope test: ropes drawn from a pin by hand, tearing switched on a moment after the second
// tap, and cubes fired at them.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Button;
class Camera;
class Template;
class Transform;
}  // namespace engine

namespace Vorn {

class RopeController;

/// Root component of the scene "RopeTest" (`vorn --scene RopeTest`), one step per frame by State:
/// None: a touch beginning on an object tagged "Pin" (within 100 units of the camera) makes a
/// rope holder at that pin and a rope under it started at the pin, then Attaching. Attaching:
/// while a finger is down the rope's handle follows it on the plane z = 0; a new touch that
/// begins on a pin schedules the rope's tearing (SetTearEnabled(tearResistance)) 30 frames later,
/// bound to the rope's life, then CoolTime. CoolTime: None on the next frame.
/// The fire button (one click per 30 frames) makes a cube from cubeTemplate at the muzzle with
/// mass cubeMass and an impulse of power to the right; the reload button loads "RopeTest" again.
/// Fields: tearResistance (1500), power (1), cubeMass (1), mainCamera, pinsTr, ropeTemplate,
/// ropeHolderTemplate, ropesTr, cubeTemplate, muzzleTr, fireButton, reloadButton. Main thread only.
class RopeTestScene final : public engine::Component {
 public:
  enum class State : int32_t { None = 0, Attaching = 1, CoolTime = 2 };
  static constexpr const char* kSceneName = "RopeTest";
  /// Frames from the second tap to the rope's tearing.
  static constexpr int kTearDelayFrames = 30;
  static constexpr float kRayLength = 100.0f;

  std::string TypeName() const override { return "Vorn.RopeTestScene"; }
  void ReadFields(engine::FieldReader& reader) override;

  State CurrentState() const { return state_; }
  /// The rope being drawn or drawn last; null when none is left.
  RopeController* CurrentRope() const { return rope_.Get(); }

 protected:
  void Start() override;

 private:
  void Tick();
  void TryStartRope();
  void Attaching();
  void Fire();
  engine::GameObject* PinAt(glm::vec2 screen) const;
  glm::vec3 OnPlane(glm::vec2 screen) const;

  float tearResistance_ = 1500.0f;
  float power_ = 1.0f;
  float cubeMass_ = 1.0f;
  engine::Ref<engine::Camera> mainCamera_;
  engine::Ref<engine::Transform> pinsTr_;
  std::shared_ptr<const engine::Template> ropeTemplate_;
  std::shared_ptr<const engine::Template> ropeHolderTemplate_;
  engine::Ref<engine::Transform> ropesTr_;
  std::shared_ptr<const engine::Template> cubeTemplate_;
  engine::Ref<engine::Transform> muzzleTr_;
  engine::Ref<engine::Button> fireButton_;
  engine::Ref<engine::Button> reloadButton_;
  State state_ = State::None;
  engine::Ref<RopeController> rope_;
  int ropeCount_ = 0;
};

}  // namespace Vorn
