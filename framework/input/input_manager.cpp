// InputManager: each query reads the engine's touch list afresh.
#include "framework/input/input_manager.h"

#include "engine/input/input.h"

namespace KQ {

namespace {
// The world's fingers: those the cover, the GUI and the UI left.
const std::vector<engine::Touch>& World() { return engine::Input::UnclaimedTouches(); }
int Count() { return static_cast<int>(World().size()); }
}  // namespace

bool InputManager::IsBeganSingleTap() { return Count() > 0 && World()[0].phase == engine::TouchPhase::Began; }

bool InputManager::IsEndSingleTap() { return Count() > 0 && World()[0].phase == engine::TouchPhase::Ended; }

glm::vec2 InputManager::SinglePosition() { return Count() == 1 ? World()[0].position : glm::vec2(0.0f); }

glm::vec2 InputManager::FirstPosition() { return Count() >= 1 ? World()[0].position : glm::vec2(0.0f); }

float InputManager::DoubleDistance() {
  if (Count() != 2) return 0.0f;
  return glm::distance(World()[1].position, World()[0].position);
}

bool InputManager::IsSingleTap() { return Count() == 1; }
bool InputManager::IsMoreThanSingleTap() { return Count() >= 1; }
bool InputManager::IsDoubleTap() { return Count() == 2; }
// Every finger on the screen, the UI's and the GUI's too: it gates the UI itself.
bool InputManager::IsMultiTap() { return engine::Input::TouchCount() > 1; }

}  // namespace KQ
