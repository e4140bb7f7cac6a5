// Fits a panel to the device's safe area, for canvases that are not the game's own.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "platform/screen/safe_area.h"

namespace engine {
class RectTransform;
}

namespace platform {

/// On a canvas's object: sets `panel`'s anchors to the safe area over the screen (offsets zero),
/// when it starts and again whenever the installed provider reports another safe area.
class SafeAreaFitter final : public engine::Component {
 public:
  std::string TypeName() const override { return "SafeAreaFitter"; }
  void SetPanel(engine::RectTransform* panel) { panel_ = panel; }
  engine::RectTransform* panel() const { return panel_; }
  /// Applies the fitting now.
  void Fit();

 protected:
  void Start() override;

 private:
  engine::RectTransform* panel_ = nullptr;
  PixelRect applied_{-1, -1, -1, -1};
};

}  // namespace platform
