// The boot scene's component: waits for the application root, then starts the game.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace Vorn {

/// On its start it asks for GameManager::Instance() and registers on the ready event; when that
/// fires it runs the consent step and, after it, the outside services and the change to
/// "MainGame" (started, not waited for; should it fail, engine::Application::Fail ends the
/// program with the reason). Main thread only.
class BootScene final : public engine::Component {
 public:
  std::string TypeName() const override { return "Vorn.BootScene"; }

  /// The ready handler: the consent step, then StartGame().
  void Initialize();
  /// What follows the consent step, in order, none waiting for the services it starts.
  static void StartGame();
  /// From now on a "Boot" scene that loads without this component ends the program through
  /// engine::Application::Fail (it would otherwise sit on the logo). Call once at start.
  static void RequireInBootScene();

 protected:
  void Start() override;
};

}  // namespace Vorn
