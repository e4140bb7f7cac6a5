// Drawing of the desktop test network's banner and full-screen creatives.
#pragma once

namespace engine {
class RenderDevice;
}

namespace platform {
struct TestAdView;
}

namespace platform::detail {

/// Draws what the view shows over the frame drawn so far. Render phase, main thread only.
void DrawTestAds(engine::RenderDevice& device, const TestAdView& view);

}  // namespace platform::detail
