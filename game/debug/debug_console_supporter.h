// Starts the debug console when the application has loaded and fits its canvases to the screen.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace engine {
class CanvasScaler;
class GameObject;
}  // namespace engine

namespace Vorn {

/// Lives on the console's root object. Every console canvas scaler is set, once, to scale with
/// the screen at 432 x 768 matching height (our window is landscape: matching width would push
/// the portrait panel off the screen), its content is wrapped in a "SafeAre" object fitted to the
/// safe area, and the trigger's container is sized 72 x 72. The engine has one sorting layer, so
/// the "Default" layer the console's canvases are forced onto is the one they already have.
class DebugConsoleSupporter final : public engine::Component {
 public:
  static constexpr std::string_view FullTypeName = "Vorn.DebugConsoleSupporter";
  static constexpr const char* CanvasLayerName = "Default";
  static constexpr glm::vec2 Resolution{432.0f, 768.0f};
  static constexpr glm::vec2 TriggerSize{72.0f, 72.0f};
  static constexpr const char* SafeAreaObjectName = "SafeAre";
  /// The banner's strip at the bottom of the screen (50 points and a little air), which the
  /// console's window keeps clear of, in the console canvas's units.
  static constexpr float BannerClearance = 52.0f;
  /// Name of the frames-per-second readout under the trigger.
  static constexpr const char* FrameRateObjectName = "DebugFrameRate";

  std::string TypeName() const override { return std::string(FullTypeName); }

  /// Registers InitializeOnLoad with the application's loaded hooks (once per process).
  static void RegisterOnLoaded();
  /// In debug mode: initialises the console, registers the game's options and runs Setup();
  /// otherwise nothing.
  static void InitializeOnLoad();
  /// Logs "Begin Vorn.DebugConsoleSupporter", makes a supporter on the console's root, runs
  /// DoSetup() and logs "End Vorn.DebugConsoleSupporter".
  static void Setup();

  void DoSetup();
  void SetupCanvas(engine::CanvasScaler* scaler);
  void SetupTriggerSize();
  /// The trigger goes to the top-right corner, under the version label, where the game's screens
  /// keep nothing (the top-left holds the level pill), with the frame-rate readout below it; the
  /// console's window is raised clear of the banner.
  void PlaceOverTheGame();

  engine::GameObject* root = nullptr;
  std::vector<engine::CanvasScaler*> canvasScalerList;

 private:
  void SetupEveryCanvas();
  int lastChildCount_ = -1;
};

}  // namespace Vorn
