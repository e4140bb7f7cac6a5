// RopeTestScene: the state machine, the delayed tearing and the cubes.
#include "game/debug/rope_test_scene.h"

#include <cmath>

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/template.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/rx/object_streams.h"
#include "engine/rx/timers.h"
#include "engine/ui/button.h"
#include "framework/input/input_manager.h"
#include "game/stage/rope_controller.h"
#include "game/stage/rope_holder_controller.h"
#include "game/stage/rope_spawn.h"

namespace Vorn {
namespace {

using KQ::InputManager;

// Drives a sandbox for hanging ropes between pins and firing cubes. Tick steps a small state
// machine: None waits for a tap on a pin and spawns a rope, Attaching moves its handle until a new
// tap lands on a pin, and CoolTime passes one frame. PinAt finds pins through OnPlane, which maps
// a screen point onto z = 0. Fire runs from its own button, apart from the states. Scene objects
// are held as references and resolved at each use, so a missing one makes its step do nothing.
constexpr int kClickThrottleFrames = 30;

float ReadBounded(engine::FieldReader& reader, const char* name, float def, float lo, float hi) {
  const float v = reader.Float(name, def);
  // Written as a negated "inside" test so that NaN fails too: comparisons with NaN are false, and
  // v < lo || v > hi would let it through.
  if (!(v >= lo && v <= hi)) {
    reader.Fail(name, "must lie within " + std::to_string(lo) + ".." + std::to_string(hi));
    return def;
  }
  return v;
}

}  // namespace

void RopeTestScene::ReadFields(engine::FieldReader& reader) {
  tearResistance_ = ReadBounded(reader, "tearResistance", tearResistance_, 0.0f, 1e7f);
  power_ = ReadBounded(reader, "power", power_, -1e4f, 1e4f);
  // Box2D takes the mass as it is: keep it to what a cube can be.
  cubeMass_ = ReadBounded(reader, "cubeMass", cubeMass_, 0.001f, 1e4f);
  if (auto* c = reader.Ref<engine::Camera>("mainCamera")) mainCamera_ = c->GetRef<engine::Camera>();
  if (auto* t = reader.Object("pinsTr")) pinsTr_ = t->GetTransform().GetRef<engine::Transform>();
  ropeTemplate_ = reader.TemplateRef("ropeTemplate");
  ropeHolderTemplate_ = reader.TemplateRef("ropeHolderTemplate");
  if (auto* t = reader.Object("ropesTr")) ropesTr_ = t->GetTransform().GetRef<engine::Transform>();
  cubeTemplate_ = reader.TemplateRef("cubeTemplate");
  if (auto* t = reader.Object("muzzleTr")) muzzleTr_ = t->GetTransform().GetRef<engine::Transform>();
  if (auto* b = reader.Ref<engine::Button>("fireButton")) fireButton_ = b->GetRef<engine::Button>();
  if (auto* b = reader.Ref<engine::Button>("reloadButton")) reloadButton_ = b->GetRef<engine::Button>();
}

void RopeTestScene::Start() {
  // The first click passes and those in the throttle's 30 frames are dropped, so a burst of taps
  // fires one cube.
  if (engine::Button* fire = fireButton_.Get())
    fire->OnClickedAsObservable()
        .ThrottleFirstFrame(kClickThrottleFrames)
        .Subscribe([this](engine::rx::Unit) { Fire(); })
        .AddTo(*this);
  if (engine::Button* reload = reloadButton_.Get())
    reload->OnClickedAsObservable()
        .Subscribe([](engine::rx::Unit) { engine::SceneManager::LoadSceneAsync(kSceneName); })
        .AddTo(*this);
  engine::rx::UpdateAsObservable(*this).Subscribe([this](engine::rx::Unit) { Tick(); }).AddTo(*this);
}

void RopeTestScene::Tick() {
  switch (state_) {
    case State::None:
      TryStartRope();
      break;
    case State::Attaching:
      Attaching();
      break;
    case State::CoolTime:
      // If a tap in frame 100 ends Attaching, frame 101 is spent here and frame 102 is the first
      // that can start another rope.
      state_ = State::None;
      break;
  }
}

glm::vec3 RopeTestScene::OnPlane(glm::vec2 screen) const {
  engine::Camera* cam = mainCamera_.Get();
  if (!cam) return {screen, 0.0f};
  const glm::vec3 a = cam->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
  const glm::vec3 b = cam->ScreenToWorldPoint({screen.x, screen.y, 1.0f});
  const glm::vec3 dir = b - a;
  // A line nearly parallel to the plane has no usable crossing and would make the division below
  // blow up, so the first point's x and y are used.
  if (std::abs(dir.z) < 1e-6f) return {a.x, a.y, 0.0f};
  // Solves a.z + t * dir.z = 0 for t. With a.z = -10 and dir.z = 2, t is 5 and p.z comes out as 0.
  const glm::vec3 p = a + dir * (-a.z / dir.z);
  return {p.x, p.y, 0.0f};
}

engine::GameObject* RopeTestScene::PinAt(glm::vec2 screen) const {
  engine::Camera* cam = mainCamera_.Get();
  if (!cam) return nullptr;
  const glm::vec3 onPlane = OnPlane(screen);
  // Limits the reach to kRayLength, measured from the camera's position to the point on the plane.
  if (glm::distance(cam->GetTransform().Position(), onPlane) > kRayLength) return nullptr;
  // The search goes on past untagged colliders, so one that overlaps a pin does not hide it.
  for (engine::Collider* c :
       engine::PhysicsWorld::OverlapPoint(glm::vec2(onPlane), engine::PhysicsWorld::kAllLayers, false))
    if (c->GetGameObject().CompareTag("Pin")) return &c->GetGameObject();
  return nullptr;
}

void RopeTestScene::TryStartRope() {
  if (!InputManager::IsBeganSingleTap()) return;
  engine::GameObject* pin = PinAt(InputManager::FirstPosition());
  engine::Transform* ropes = ropesTr_.Get();
  // Checked before the spawn; the state stays None, so a later tap can try again.
  if (!pin || !ropes || !ropeHolderTemplate_ || !ropeTemplate_) return;
  RopeController* rope =
      SpawnRopeAtPin(*ropeHolderTemplate_, *ropeTemplate_, *ropes, pin->GetTransform(), ropeCount_, "RopeTestScene");
  if (!rope) return;
  // Counted only after a successful spawn, so a failed one does not use up a number.
  ++ropeCount_;
  rope_ = rope->GetRef<RopeController>();
  state_ = State::Attaching;
}

void RopeTestScene::Attaching() {
  RopeController* rope = rope_.Get();
  // The rope is gone, so the drag is given up and a new rope can be started.
  if (!rope) {
    state_ = State::None;
    return;
  }
  if (InputManager::IsMoreThanSingleTap()) {
    if (engine::Transform* handle = rope->HandleTr()) {
      // The plane z = 0 at the handle's own distance from the camera: it stays on the stage.
      glm::vec3 at = OnPlane(InputManager::FirstPosition());
      at.z = handle->Position().z;
      handle->SetPosition(at);
    }
  }
  // Both must hold in the same frame: a tap beside the pins leaves the state at Attaching.
  if (!InputManager::IsBeganSingleTap() || !PinAt(InputManager::FirstPosition())) return;
  // Bound to the rope: a reload (or the rope's end) before it fires leaves nothing to touch.
  const float resistance = tearResistance_;
  // The timer needs its own reference, since the state machine does not wait for it and rope_ may
  // name a newer rope by then.
  engine::Ref<RopeController> target = rope->GetRef<RopeController>();
  engine::rx::TimerFrame(kTearDelayFrames)
      .Subscribe([target, resistance](int64_t) {
        if (RopeController* live = target.Get()) live->SetTearEnabled(resistance);
      })
      .AddTo(rope->GetGameObject());
  state_ = State::CoolTime;
}

void RopeTestScene::Fire() {
  engine::Transform* muzzle = muzzleTr_.Get();
  if (!muzzle || !cubeTemplate_) return;
  // glm::quat takes w first, so this is the identity: the cube starts unrotated.
  engine::GameObject* cube = engine::Instantiate(*cubeTemplate_, muzzle->Position(), glm::quat(1, 0, 0, 0));
  if (!cube) return;
  auto* body = cube->GetComponent<engine::Body>();
  if (!body) {
    engine::Log::Error("RopeTestScene: the cube template has no Body");
    // Removed again, since a cube without a body could not be launched and would stay at the
    // muzzle.
    engine::Destroy(cube);
    return;
  }
  // Set before the impulse, because the speed gained is impulse divided by mass: power 10 on mass
  // 2 adds 5 along x, and a negative power sends the cube toward -x.
  body->SetMass(cubeMass_);
  body->AddImpulse({power_, 0.0f});
}

}  // namespace Vorn
