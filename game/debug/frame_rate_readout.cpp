// FrameRateReadout: frames counted over a short window of frame time.
#include "game/debug/frame_rate_readout.h"

#include <cmath>
#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/rx/object_streams.h"
#include "engine/ui/text.h"

namespace Vorn {

// Measures the frame rate over short windows and writes it to a text. Between OnEnable and
// OnDisable, Tick adds up time and frames until a window closes; a partly filled window is kept
// across a disable.
std::string FrameRateLabel(double fps) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.0f fps", std::isfinite(fps) && fps > 0.0 ? fps : 0.0);
  return buf;
}

void FrameRateReadout::SetText(engine::Text* text) {
  text_ = text ? text->GetRef<engine::Text>() : engine::Ref<engine::Text>();
}

void FrameRateReadout::OnEnable() {
  if (!text_.Get())
    if (auto* t = GetGameObject().GetComponent<engine::Text>()) text_ = t->GetRef<engine::Text>();
  update_ = engine::rx::UpdateAsObservable(*this).Subscribe([this](engine::rx::Unit) { Tick(); });
}

void FrameRateReadout::OnDisable() { update_.Dispose(); }

void FrameRateReadout::Tick() {
  elapsed_ += engine::Time::DeltaTime();
  ++frames_;
  // A window closes on a whole frame, so its true length is the divisor: 31 frames in 0.52 s give
  // 59.6, shown as "60 fps".
  if (elapsed_ < kWindow) return;
  fps_ = frames_ / elapsed_;
  elapsed_ = 0.0;
  frames_ = 0;
  if (engine::Text* t = text_.Get()) t->SetText(FrameRateLabel(fps_));
}

}  // namespace Vorn
