// A frames-per-second readout for the debug tools.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/rx/disposable.h"

namespace engine {
class Text;
}

namespace Vorn {

/// Beside (or above) a Text: every kWindow seconds of frame time the text becomes the frames
/// counted over that window divided by its length, as "60 fps". Main thread only.
class FrameRateReadout final : public engine::Component {
 public:
  /// Long enough to smooth a single slow frame, short enough to follow a change.
  static constexpr double kWindow = 0.5;

  std::string TypeName() const override { return "Vorn.FrameRateReadout"; }
  /// The text written; the Text on this object unless set.
  void SetText(engine::Text* text);
  /// The last reading, 0 before the first window closes.
  double FramesPerSecond() const { return fps_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Tick();

  engine::Ref<engine::Text> text_;
  engine::rx::Disposable update_;
  double elapsed_ = 0.0;
  int frames_ = 0;
  double fps_ = 0.0;
};

/// "60 fps" for 59.6.
std::string FrameRateLabel(double fps);

}  // namespace Vorn
