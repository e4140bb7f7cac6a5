// The checker scenes driven by touches: the orbit's numbers and view after drags and pinches,
// the 30-frame click throttle, the clip list, and the rope test's states and delayed tearing.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/find.h"
#include "engine/core/game_object.h"
#include "engine/physics/body.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/shape_renderer.h"
#include "engine/render/text_renderer.h"
#include "engine/rope/rope.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/debug/rope_test_scene.h"
#include "game/debug/shader_checker_scene.h"
#include "game/debug/shader_show_case_controller.h"
#include "game/debug/vorn_checker_scene_camera_manager.h"
#include "game/debug/vorn_custom_character_checker_scene.h"
#include "game/debug/vorn_custom_character_checker_ui.h"
#include "game/game_components.h"
#include "game/stage/rope_controller.h"
#include "game/stage/vorn_custom_character_controller.h"
#include "tests/support/engine_harness.h"

namespace Vorn {
namespace {

using testing_support::EngineHarness;

// Drives the checker scenes in a headless engine, first by calling the orbit camera directly and
// then through touches in loaded scenes. A touch is queued on the harness and takes effect in the
// following Step, so timings are counted in steps. The scene fixture wraps a press and a lift into
// a click that costs two frames, and the throttle and tearing tests build their frame counts on
// that. Several scene tests end by checking that no error was logged.
struct CameraRig {
  VornCheckerSceneCameraManager* manager;
  engine::Camera* camera;
  engine::Transform* aim;
};

// A camera upright above an aim point off the origin (the orbit must not jump to the origin).
CameraRig MakeRig() {
  engine::GameObject* cam = engine::GameObject::Create("Cam");
  auto* camera = cam->AddComponent<engine::Camera>();
  // The tests expect these numbers after Initialize: the size 4.3 as the radius, and the camera's
  // 4.1 less the aim's 3.0 = 1.1 as the height.
  camera->SetOrthographicSize(4.3f);
  cam->GetTransform().SetPosition({2.0f, 4.1f, -10.0f});
  engine::GameObject* aim = engine::GameObject::Create("Aim");
  aim->GetTransform().SetPosition({2.0f, 3.0f, 0.0f});
  auto* manager = engine::GameObject::Create("Orbit")->AddComponent<VornCheckerSceneCameraManager>();
  // Both transforms must be set before a test calls Initialize, which works out the orbit from
  // them.
  manager->SetCameraTransforms(&cam->GetTransform(), &aim->GetTransform());
  return {manager, camera, &aim->GetTransform()};
}

TEST(CheckerCameraTest, MovesKeepTheNumbersAndClamps) {
  EngineHarness h;
  struct Case {
    const char* what;
    glm::vec3 move;
    float angle, radius, height;
  };
  // The start is angle -84, radius 4.3 and height 1.1. One unit of move adds 0.4 degrees in x,
  // adds 0.001 of height in y and takes 0.1 off the radius in z. So x = 10 gives -84 + 4 = -80,
  // and z = 10 gives 4.3 - 1 = 3.3. The floor and ceiling cases overshoot: y = -1000 would give
  // 0.1 and stops at 0.5, and z = -100 would give 14.3 and stops at 5.
  const Case cases[] = {
      {"drag right", {10, 0, 0}, -80.0f, 4.3f, 1.1f},       {"drag up", {0, 500, 0}, -84.0f, 4.3f, 1.6f},
      {"height floor", {0, -1000, 0}, -84.0f, 4.3f, 0.5f},  {"height ceiling", {0, 5000, 0}, -84.0f, 4.3f, 3.0f},
      {"pinch out", {0, 0, 10}, -84.0f, 3.3f, 1.1f},        {"radius floor", {0, 0, 100}, -84.0f, 1.5f, 1.1f},
      {"radius ceiling", {0, 0, -100}, -84.0f, 5.0f, 1.1f},
  };
  for (const Case& c : cases) {
    // Moves add up, so each case needs a fresh rig to start from the same numbers.
    CameraRig rig = MakeRig();
    rig.manager->Initialize();
    EXPECT_NEAR(rig.manager->CurrentAngle(), -84.0f, 1e-4f);
    EXPECT_NEAR(rig.manager->CurrentRadius(), 4.3f, 1e-4f);
    EXPECT_NEAR(rig.manager->CurrentHeight(), 1.1f, 1e-4f);
    rig.manager->MoveCameraPos(c.move.x, c.move.y, c.move.z);
    EXPECT_NEAR(rig.manager->CurrentAngle(), c.angle, 1e-4f) << c.what;
    EXPECT_NEAR(rig.manager->CurrentRadius(), c.radius, 1e-4f) << c.what;
    EXPECT_NEAR(rig.manager->CurrentHeight(), c.height, 1e-4f) << c.what;
    // The radius doubles as the camera's orthographic size, which is how a pinch zooms the view.
    EXPECT_NEAR(rig.camera->OrthographicSize(), c.radius, 1e-4f) << c.what;
    engine::Destroy(&rig.camera->GetGameObject());
    engine::Destroy(&rig.aim->GetGameObject());
    engine::Destroy(&rig.manager->GetGameObject());
    h.Step();
  }
}

TEST(CheckerCameraTest, TheViewTurnsAboutTheAimPoint) {
  EngineHarness h;
  CameraRig rig = MakeRig();
  rig.manager->Initialize();
  // A tiny drag moves the view a tiny bit: the orbit is about the aim, not the world origin.
  const glm::vec3 before = rig.camera->GetTransform().Position();
  // A drag of 0.01 is 0.004 degrees, which on an arm of 1.1 moves the view by less than 0.0001.
  rig.manager->MoveCameraPos(0.01f, 0.0f, 0.0f);
  EXPECT_LT(glm::distance(rig.camera->GetTransform().Position(), before), 0.01f);
  // A quarter turn: the view's up now points to world -x, its centre left of the aim.
  rig.manager->MoveCameraPos(225.0f - 0.01f, 0.0f, 0.0f);
  // Both drags together make 225, and -84 + 0.4 * 225 = 6.
  EXPECT_NEAR(rig.manager->CurrentAngle(), 6.0f, 1e-3f);
  const glm::vec3 at = rig.camera->GetTransform().Position();
  // The camera began 1.1 above the aim at (2, 3). The quarter turn lays that arm along -x, so x
  // becomes 0.9, y falls to the aim's own 3, and the depth stays at -10.
  EXPECT_NEAR(at.x, 2.0f - 1.1f, 1e-4f);
  EXPECT_NEAR(at.y, 3.0f, 1e-4f);
  EXPECT_NEAR(at.z, -10.0f, 1e-4f);
  const glm::vec3 up = rig.camera->GetTransform().Up();
  EXPECT_NEAR(up.x, -1.0f, 1e-4f);
  // The 3D orbit's own point circles the aim too.
  const glm::vec3 orbit = rig.manager->OrbitPosition();
  // This point lies on a circle of radius 4.3 in the x-z plane around the aim, raised by the
  // height of 1.1. The aim's z is 0, so no offset is added there.
  EXPECT_NEAR(orbit.x, 2.0f + std::cos(glm::radians(6.0f)) * 4.3f, 1e-3f);
  EXPECT_NEAR(orbit.y, 3.0f + 1.1f, 1e-3f);
  EXPECT_NEAR(orbit.z, std::sin(glm::radians(6.0f)) * 4.3f, 1e-3f);
  // And reads back what it shows.
  rig.manager->Initialize();
  // A second Initialize must recover 6 from the turned camera and not fall back to the starting
  // -84.
  EXPECT_NEAR(rig.manager->CurrentAngle(), 6.0f, 1e-3f);
  EXPECT_NEAR(rig.manager->CurrentHeight(), 1.1f, 1e-4f);
}

class CheckerSceneTest : public ::testing::Test {
 protected:
  // The game's components are registered here, before any test body loads a scene.
  CheckerSceneTest() : h({.contentRoot = {}, .renderWidth = 1334, .renderHeight = 750}) { RegisterGameComponents(); }

  static glm::vec2 Centre(const char* name) {
    engine::GameObject* go = engine::FindGameObject(name);
    // ASSERT cannot be used in a function that returns a value, so a missing object is recorded as
    // a failure and the zero vector is returned in place of a null dereference.
    EXPECT_NE(go, nullptr) << name;
    return go ? go->GetComponent<engine::RectTransform>()->ScreenRect().Center() : glm::vec2(0.0f);
  }
  /// Presses and lifts: the click arrives in the second frame.
  void Click(const char* name) {
    // The point is read once, before the press, so that the lift lands on the same spot even if
    // the press moves the object.
    const glm::vec2 at = Centre(name);
    h.TouchDown(0, at);
    h.Step();
    h.TouchUp(0, at);
    h.Step();
  }
  void Tap(glm::vec2 at) {
    h.TouchDown(0, at);
    h.Step();
    h.TouchUp(0, at);
    h.Step();
  }
  static glm::vec2 ScreenOf(const char* name) {
    engine::GameObject* go = engine::FindGameObject(name);
    EXPECT_NE(go, nullptr) << name;
    // Goes through the main camera, so a scene with a camera must be loaded first.
    return go ? glm::vec2(engine::Camera::Main()->WorldToScreenPoint(go->GetTransform().Position())) : glm::vec2(0.0f);
  }
  EngineHarness h;
};

TEST_F(CheckerSceneTest, ShaderCheckerShowsEveryMaterialByName) {
  ASSERT_TRUE(h.LoadScene(ShaderCheckerScene::kSceneName));
  h.Step(2);
  const auto& materials = engine::MaterialLibrary::All();
  const auto showCases = engine::FindObjectsOfType<ShaderShowCaseController>();
  ASSERT_EQ(showCases.size(), materials.size());
  // Keeps the loop below from passing on an empty or nearly empty library.
  ASSERT_GE(materials.size(), 5u);
  for (size_t i = 0; i < materials.size(); ++i) {
    // Pairs by index, so the showcases must be found in the library's order.
    const ShaderShowCaseController* s = showCases[i];
    EXPECT_EQ(s->ShaderName(), materials[i]->name);
    EXPECT_EQ(s->GetGameObject().GetComponentInChildren<engine::TextRenderer>()->GetText(), materials[i]->name);
    for (auto* shape : s->GetGameObject().GetComponentsInChildren<engine::ShapeRenderer>())
      EXPECT_EQ(shape->GetMaterial(), s->Material()) << "every shape of a showcase wears its own copy";
    // The showcase must hold a copy, so that changing its material leaves the library's one alone.
    EXPECT_NE(s->Material(), materials[i]);
  }
  EXPECT_EQ(h.log().CountErrors(), 0);
}

TEST_F(CheckerSceneTest, TheLightButtonTakesOneClickPer30Frames) {
  ASSERT_TRUE(h.LoadScene(ShaderCheckerScene::kSceneName));
  h.Step(2);
  auto* scene = engine::FindObjectOfType<ShaderCheckerScene>();
  ASSERT_NE(scene, nullptr);
  engine::Transform* light = &engine::FindGameObject("LightParent")->GetTransform();
  const glm::quat still = light->LocalRotation();
  Click("LightRotateButton");
  EXPECT_TRUE(scene->IsLightRotating());
  // The first click landed in the last frame and the next needs two more, so 8 + 2 = 10 frames lie
  // between them.
  h.Step(8);
  Click("LightRotateButton");  // 10 frames after the first: dropped
  EXPECT_TRUE(scene->IsLightRotating());
  // The dot product of two equal unit rotations is 1, so any distance from 1 means the light has
  // turned.
  EXPECT_GT(std::abs(glm::dot(light->LocalRotation(), still) - 1.0f), 1e-6f) << "the light turns";
  // 10 + 18 + 2 = 30 frames after the first click, the last count that is still dropped.
  h.Step(18);
  Click("LightRotateButton");  // 30 frames after: still dropped
  EXPECT_TRUE(scene->IsLightRotating());
  // This is 32 frames after the click that was taken but only 22 after the one dropped at 10, so a
  // dropped click must not restart the count.
  Click("LightRotateButton");  // 32 frames after: taken
  EXPECT_FALSE(scene->IsLightRotating());
  // 20 degrees a second about the vertical axis.
  const glm::quat stopped = light->LocalRotation();
  h.Step(10);
  // Exact equality is right here, because a stopped light must not be turned at all.
  EXPECT_EQ(light->LocalRotation(), stopped);
}

TEST_F(CheckerSceneTest, DragsAndPinchesMoveTheOrbit) {
  ASSERT_TRUE(h.LoadScene(ShaderCheckerScene::kSceneName));
  h.Step(2);
  auto* orbit = VornCheckerSceneCameraManager::Instance();
  ASSERT_NE(orbit, nullptr);
  ASSERT_NEAR(orbit->CurrentAngle(), -84.0f, 1e-3f);
  ASSERT_NEAR(orbit->CurrentHeight(), 1.1f, 1e-3f);
  // One finger: 50 right and 20 up.
  h.TouchDown(0, {300, 300});
  h.Step();
  h.TouchMove(0, {350, 320});
  h.Step();
  // A finger moving right lowers the angle, while a positive x given to MoveCameraPos raises it,
  // so the sign flips on the way. 50 pixels give -84 - 20 = -104, and 20 pixels up give 1.1 - 0.02
  // = 1.08.
  EXPECT_NEAR(orbit->CurrentAngle(), -84.0f - 0.4f * 50.0f, 1e-3f);
  EXPECT_NEAR(orbit->CurrentHeight(), 1.1f - 0.001f * 20.0f, 1e-4f);
  EXPECT_NEAR(orbit->CurrentRadius(), 4.3f, 1e-4f);
  // A second finger 200 away, then 210: the pinch narrows the radius by 0.1 a pixel.
  h.TouchDown(1, {550, 320});
  // The second finger rests for a frame at distance 200 before it moves, which gives the pinch a
  // distance to measure from.
  h.Step();
  h.TouchMove(1, {560, 320});
  h.Step();
  // The distance grew by 10 pixels, so the radius shrinks by 0.1 * 10 = 1, to 3.3.
  EXPECT_NEAR(orbit->CurrentRadius(), 4.3f - 1.0f, 1e-3f);
  EXPECT_NEAR(orbit->CurrentAngle(), -104.0f, 1e-3f) << "no drag during a pinch";
  h.TouchUp(1, {560, 320});
  h.TouchUp(0, {350, 320});
  // Both fingers must be gone before the next press, or it would count as part of a pinch.
  h.Step(2);
  // A press on a button is no drag.
  const float angle = orbit->CurrentAngle();
  const glm::vec2 button = Centre("LightRotateButton");
  h.TouchDown(0, button);
  h.Step();
  h.TouchMove(0, button + glm::vec2(30, 0));
  h.Step();
  h.TouchUp(0, button + glm::vec2(30, 0));
  h.Step();
  // Off the button, 30 pixels would have turned the orbit by 12 degrees.
  EXPECT_NEAR(orbit->CurrentAngle(), angle, 1e-4f);
}

TEST_F(CheckerSceneTest, CharacterCheckerListsTheClipsAndSwitchesBodies) {
  ASSERT_TRUE(h.LoadScene(VornCustomCharacterCheckerScene::kSceneName));
  h.Step(2);
  auto* scene = engine::FindObjectOfType<VornCustomCharacterCheckerScene>();
  auto* ui = engine::FindObjectOfType<VornCustomCharacterCheckerUI>();
  auto* character = engine::FindObjectOfType<VornCustomCharacterController>();
  ASSERT_TRUE(scene && ui && character && character->Animator());
  std::vector<std::string> states;
  for (const auto& s : character->Animator()->States()) states.push_back(s.name);
  // The clip list must keep the animator's order, because the rows below are matched to it by
  // index.
  EXPECT_EQ(scene->AnimationClips(), states);
  const auto items = ui->Items();
  ASSERT_EQ(items.size(), states.size());
  for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i]->Text()->GetText(), states[i]);

  // A row plays its clip from the start, on layer 0.
  Click(states[1].c_str());
  EXPECT_EQ(character->Animator()->GetCurrentAnimatorStateInfo(0).name, states[1]);
  // The clip may already have advanced within the click's frame, so the check allows a little time
  // past zero.
  EXPECT_LT(character->Animator()->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2f);

  // Looked up by path from the character, which also reaches the tall body while it is inactive.
  engine::Transform* smallTr = character->GetTransform().Find("Model/Look/Small");
  engine::Transform* tallTr = character->GetTransform().Find("Model/Look/Tall");
  ASSERT_TRUE(smallTr && tallTr);
  engine::GameObject* small = &smallTr->GetGameObject();
  engine::GameObject* tall = &tallTr->GetGameObject();
  EXPECT_TRUE(small->IsActiveSelf());
  EXPECT_FALSE(tall->IsActiveSelf());
  Click("TallButton");
  EXPECT_TRUE(character->IsCharaTall());
  EXPECT_TRUE(tall->IsActiveSelf());
  EXPECT_FALSE(small->IsActiveSelf());
  Click("SmallButton");  // each button keeps its own 30 frames
  EXPECT_TRUE(character->IsCharaSmall());
  Click("TallButton");  // 4 frames after the last tall click: dropped
  EXPECT_TRUE(character->IsCharaSmall());
  // 4 + 30 + 2 = 36 frames after the tall click that was taken, so the next one passes.
  h.Step(30);
  Click("TallButton");
  EXPECT_TRUE(character->IsCharaTall());
  EXPECT_EQ(h.log().CountErrors(), 0);
}

TEST_F(CheckerSceneTest, RopeTestStatesAndTearingThirtyFramesAfterTheSecondTap) {
  ASSERT_TRUE(h.LoadScene(RopeTestScene::kSceneName));
  h.Step(2);
  auto* scene = engine::FindObjectOfType<RopeTestScene>();
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->CurrentState(), RopeTestScene::State::None);
  // Off any pin: nothing.
  Tap({667, 250});
  EXPECT_EQ(scene->CurrentState(), RopeTestScene::State::None);
  EXPECT_EQ(scene->CurrentRope(), nullptr);

  // Both points are taken before the first touch, while nothing has been moved yet.
  const glm::vec2 pin1 = ScreenOf("Pin1"), pin6 = ScreenOf("Pin6");
  h.TouchDown(0, pin1);
  h.Step();
  // The press alone starts the rope; no lift is needed.
  EXPECT_EQ(scene->CurrentState(), RopeTestScene::State::Attaching);
  RopeController* rope = scene->CurrentRope();
  ASSERT_NE(rope, nullptr);
  h.TouchMove(0, pin6 + glm::vec2(0, 40));
  h.Step();
  const glm::vec3 handle = rope->HandleTr()->Position();
  // The screen shows 75 pixels to a world unit here, so a finger 40 pixels above the pin puts the
  // handle 40 / 75, about 0.53 units, above it.
  const glm::vec3 expected = engine::FindGameObject("Pin6")->GetTransform().Position() + glm::vec3(0, 40.0f / 75.0f, 0);
  EXPECT_NEAR(handle.x, expected.x, 1e-3f);
  EXPECT_NEAR(handle.y, expected.y, 1e-3f);
  h.TouchUp(0, pin6 + glm::vec2(0, 40));
  h.Step();
  // Lifting the finger does not finish the rope. It stays on its handle until a second tap lands
  // on a pin.
  EXPECT_EQ(scene->CurrentState(), RopeTestScene::State::Attaching);

  const float before = rope->rope()->TearResistanceMultiplier();
  h.TouchDown(0, pin6);
  h.Step();  // the frame of the second tap
  EXPECT_EQ(scene->CurrentState(), RopeTestScene::State::CoolTime);
  h.TouchUp(0, pin6);
  h.Step();
  EXPECT_EQ(scene->CurrentState(), RopeTestScene::State::None);
  // The tap's own frame counts as 0 and the lift was frame 1, so 28 more make 29. The single step
  // after the check reaches 30.
  h.Step(28);
  EXPECT_EQ(rope->rope()->TearResistanceMultiplier(), before) << "29 frames after the tap";
  h.Step();
  // The resistance is set from the rope's length, so a rope of length 2 would get 3000.
  EXPECT_NEAR(rope->rope()->TearResistanceMultiplier(), rope->Length() * 1500.0f, 1e-2f) << "30 frames after";
  EXPECT_EQ(h.log().CountErrors(), 0);
}

TEST_F(CheckerSceneTest, AReloadBeforeTheTearingLeavesNothingToTouch) {
  ASSERT_TRUE(h.LoadScene(RopeTestScene::kSceneName));
  h.Step(2);
  const glm::vec2 pin1 = ScreenOf("Pin1"), pin6 = ScreenOf("Pin6");
  Tap(pin1);
  Tap(pin6);
  auto* first = engine::FindObjectOfType<RopeTestScene>();
  ASSERT_NE(first, nullptr);
  // A Ref turns null when its object is destroyed, so it can be asked after the reload, when a
  // plain pointer would dangle.
  engine::Ref<RopeController> rope = first->CurrentRope()->GetRef<RopeController>();
  // The click lands 3 frames after the second tap, so the tearing is still 27 frames away when the
  // scene goes.
  Click("ReloadButton");
  h.Step(3);
  EXPECT_EQ(rope.Get(), nullptr);
  auto* second = engine::FindObjectOfType<RopeTestScene>();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(second->CurrentState(), RopeTestScene::State::None);
  // Runs well past the frame in which the tearing was due. A delayed call that outlived its scene
  // would reach the destroyed rope here.
  h.Step(40);
  EXPECT_EQ(h.log().CountErrors(), 0);
}

TEST_F(CheckerSceneTest, TheFireButtonShootsOneCubePer30Frames) {
  ASSERT_TRUE(h.LoadScene(RopeTestScene::kSceneName));
  h.Step(2);
  Click("FireButton");
  h.Step(5);
  Click("FireButton");
  auto cubes = engine::FindObjectsOfType<engine::Body>();
  // The second click came 5 + 2 = 7 frames after the first and was dropped. The cubes are the
  // scene's only bodies, so counting bodies counts shots.
  ASSERT_EQ(cubes.size(), 1u);
  EXPECT_GT(cubes[0]->Velocity().x, 1.0f);
  // 7 + 30 + 2 = 39 frames after the first shot, past the throttle.
  h.Step(30);
  Click("FireButton");
  EXPECT_EQ(engine::FindObjectsOfType<engine::Body>().size(), 2u);
}

}  // namespace
}  // namespace Vorn
