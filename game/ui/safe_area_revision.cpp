// SafeAreaRevision: letterbox, safe-area scale or anchors, and the widest supported shape.
#include "game/ui/safe_area_revision.h"

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "game/model/game_model.h"

namespace Vorn {

void SafeAreaRevision::ReadFields(engine::FieldReader& reader) {
  const std::string type = reader.String("revisionType", "Scale");
  if (type == "Scale")
    revisionType = SafeAreaRevisionType::Scale;
  else if (type == "Anchor")
    revisionType = SafeAreaRevisionType::Anchor;
  else
    reader.Fail("revisionType", "must be \"Scale\" or \"Anchor\", not \"" + type + "\"");
  isRevisionX = reader.Bool("isRevisionX", isRevisionX);
  isFit = reader.Bool("isFit", isFit);
  isLetterBox = reader.Bool("isLetterBox", isLetterBox);
}

void SafeAreaRevision::Start() { Revision(0.0f); }

void SafeAreaRevision::Revision(float /*aspect*/) {
  auto* rect = GetGameObject().GetComponent<engine::RectTransform>();
  if (rect == nullptr) return;
  Apply(*rect, platform::SafeAreaProvider::Current(), revisionType, isRevisionX, isFit, isLetterBox);
}

void SafeAreaRevision::Apply(engine::RectTransform& rect, const platform::SafeAreaProvider& device,
                             SafeAreaRevisionType type, bool isRevisionX, bool isFit, bool isLetterBox) {
  const glm::vec2 screen = device.ScreenSize();
  if (screen.x <= 0.0f || screen.y <= 0.0f) return;
  const platform::PixelRect safe = device.SafeArea();
  const float aspect = screen.x / screen.y;
  const float idealHeight = GameModel::IdealScreenSize.y;

  if (aspect < GameModel::IdealAspectRate && isLetterBox) {
    rect.SetAnchors({0.0f, 0.5f}, {1.0f, 0.5f});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetAnchoredPosition({0.0f, 0.0f});
    rect.SetSizeDelta({0.0f, idealHeight});
    return;
  }
  if (isRevisionX && (safe.width != screen.x || safe.height != screen.y)) {
    if (type == SafeAreaRevisionType::Scale) {
      const float h = safe.height / screen.y;
      if (isFit) {
        rect.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
        rect.SetSizeDelta({idealHeight / screen.y * screen.x / h, idealHeight / h});
      } else {
        const float m = (h - safe.width / screen.x) * 0.5f;
        rect.SetAnchors({m, 0.0f}, {1.0f - m, 1.0f});
      }
      rect.SetPivot({0.5f, 1.0f});
      rect.SetLocalScale({h, h});
    } else {
      const glm::vec2 display = device.DisplaySize();
      rect.SetAnchors({safe.x / display.x, safe.y / display.y},
                      {(safe.x + safe.width) / display.x, (safe.y + safe.height) / display.y});
    }
  }
  if (aspect > GameModel::MaxAspectRate) {
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetAnchoredPosition({0.0f, 0.0f});
    rect.SetSizeDelta(GameModel::MaxScreenSize);
  }
}

}  // namespace Vorn
