// Stand-in scene component of "MainGame" until the main game scene's own component exists.
#pragma once

#include <string>

#include "game/flow/scene_base.h"

namespace Vorn {

/// A SceneBase whose scene is MainGame and which adds nothing to the base steps. Main thread only.
class PlaceholderMainGameScene final : public SceneBase {
 public:
  PlaceholderMainGameScene() { SetSceneName(SceneName::MainGame); }
  std::string TypeName() const override { return "Vorn.PlaceholderMainGameScene"; }
};

}  // namespace Vorn
