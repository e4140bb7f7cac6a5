// The shared behaviour of every popup: a close button and the callback run when it closes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/component.h"

namespace engine {
class Button;
}

namespace Vorn {

/// Base of OkPopup and YesNoPopup. Field: `closeButton` (path to a Button), wired when the popup
/// starts: a click calls Hide(), at most once per kClickFrames frames.
class BasePopup : public engine::Component {
 public:
  /// Later clicks within this many frames of an accepted one are ignored.
  static constexpr std::int64_t kClickFrames = 30;

  void ReadFields(engine::FieldReader& reader) override;

  /// Runs ClosedEvent if set, then destroys the popup's object.
  void Hide();
  /// Run by Hide(); cleared when the popup is destroyed.
  std::function<void()> ClosedEvent;

  engine::Button* closeButton = nullptr;

 protected:
  void Awake() override;
  void OnDestroy() override;
  /// True when a click now is accepted under the 30-frame rule (and records it).
  static bool AcceptClick(std::int64_t& lastFrame);

 private:
  std::int64_t lastCloseFrame_ = -1;
  bool hidden_ = false;
};

}  // namespace Vorn
