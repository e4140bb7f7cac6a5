// InputManager: each query reads the engine's touch list afresh.
#include "framework/input/input_manager.h"

#include "engine/input/input.h"

namespace KQ {

namespace {
int Count() { return engine::Input::touchCount(); }
}  // namespace

bool InputManager::IsBeganSingleTap() {
  return Count() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Began;
}

bool InputManager::IsEndSingleTap() {
  return Count() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Ended;
}

glm::vec2 InputManager::SinglePosition() {
  return Count() == 1 ? engine::Input::GetTouch(0).position : glm::vec2(0.0f);
}

glm::vec2 InputManager::FirstPosition() { return Count() >= 1 ? engine::Input::GetTouch(0).position : glm::vec2(0.0f); }

float InputManager::DoubleDistance() {
  if (Count() != 2) return 0.0f;
  return glm::distance(engine::Input::GetTouch(1).position, engine::Input::GetTouch(0).position);
}

bool InputManager::IsSingleTap() { return Count() == 1; }
bool InputManager::IsMoreThanSingleTap() { return Count() >= 1; }
bool InputManager::IsDoubleTap() { return Count() == 2; }
bool InputManager::IsMultiTap() { return Count() > 1; }

}  // namespace KQ
