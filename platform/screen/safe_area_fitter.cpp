// SafeAreaFitter: anchors from the safe rectangle, refreshed when it changes.
#include "platform/screen/safe_area_fitter.h"

#include "engine/rx/object_streams.h"
#include "engine/ui/rect_transform.h"

namespace platform {

void SafeAreaFitter::Start() {
  Fit();
  engine::rx::UpdateAsObservable(*this)
      .Subscribe([this](engine::rx::Unit) {
        if (SafeAreaProvider::Current().SafeArea() != applied_) Fit();
      })
      .AddTo(*this);
}

void SafeAreaFitter::Fit() {
  if (panel_ == nullptr) return;
  const SafeAreaProvider& device = SafeAreaProvider::Current();
  const glm::vec2 screen = device.ScreenSize();
  if (screen.x <= 0.0f || screen.y <= 0.0f) return;
  applied_ = device.SafeArea();
  panel_->SetAnchors({applied_.x / screen.x, applied_.y / screen.y},
                     {(applied_.x + applied_.width) / screen.x, (applied_.y + applied_.height) / screen.y});
  panel_->SetAnchoredPosition({0, 0});
  panel_->SetSizeDelta({0, 0});
}

}  // namespace platform
