// BannerAreaCanvas: the banner strip's height and the canvas's match.
#include "game/ui/banner_area_canvas.h"

#include <vector>

#include "engine/core/engine_reset.h"
#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "platform/screen/safe_area.h"

namespace Vorn {
namespace {

struct Live {
  bool hidden = false;
  std::vector<BannerAreaCanvas*> canvases;
};

Live& L() {
  static Live live;
  static const bool registered = [] {
    engine::EngineReset::Register("game.ui.banner_area", [] { L().hidden = false; });
    return true;
  }();
  (void)registered;
  return live;
}

}  // namespace

void BannerAreaCanvas::SetHiddenByDebug(bool hidden) {
  L().hidden = hidden;
  for (BannerAreaCanvas* canvas : L().canvases)
    if (canvas->bannerAreaImageTr != nullptr) canvas->bannerAreaImageTr->GetGameObject().SetActive(!hidden);
}

bool BannerAreaCanvas::IsHiddenByDebug() { return L().hidden; }

void BannerAreaCanvas::OnDestroy() { std::erase(L().canvases, this); }

void BannerAreaCanvas::ReadFields(engine::FieldReader& reader) {
  normalHeight = reader.Float("normalHeight", normalHeight);
  bannerAreaImageTr = reader.Ref<engine::RectTransform>("bannerAreaImageTr");
}

float BannerAreaCanvas::StripHeight() const {
  const auto& device = platform::SafeAreaProvider::Current();
  float height = normalHeight;
  if (device.AddsBottomInsetToBanner()) height += static_cast<float>(static_cast<int>(device.SafeArea().y));
  return height;
}

void BannerAreaCanvas::Awake() {
  if (bannerAreaImageTr != nullptr) {
    const glm::vec2 size = bannerAreaImageTr->SizeDelta();
    bannerAreaImageTr->SetSizeDelta({size.x, StripHeight()});
    if (L().hidden) bannerAreaImageTr->GetGameObject().SetActive(false);
  }
  L().canvases.push_back(this);
  if (auto* scaler = GetGameObject().GetComponent<engine::CanvasScaler>()) {
    // Measured against the scaler's own reference, so a landscape layout fits a squarer or portrait
    // screen by its width (a portrait reference gives the rule for 750 x 1334 canvases).
    const glm::vec2 screen = platform::SafeAreaProvider::Current().ScreenSize();
    const glm::vec2 reference = scaler->ReferenceResolution();
    const bool widerThanReference =
        screen.x > 0.0f && reference.x > 0.0f && screen.y / screen.x < reference.y / reference.x;
    scaler->SetMatchWidthOrHeight(widerThanReference ? 1.0f : 0.0f);
  }
}

}  // namespace Vorn
