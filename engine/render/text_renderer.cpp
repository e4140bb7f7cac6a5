// Text renderer: picks the pixel size from the object's scale on screen and hands over to the painter.
#include "engine/render/text_renderer.h"

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/painter.h"

namespace engine {

void TextRenderer::Draw(const DrawContext& ctx) {
  if (text_.empty()) return;
  float px = fontSize_ * glm::length(ctx.AxisY());
  if (px > kMaxTextPixelSize) {
    // A camera or scale can still blow a valid size up past what text can be drawn at.
    if (!reportedTooLarge_)
      Log::Error("TextRenderer on '" + Clipped(GetGameObject().Name()) + "': field 'fontSize' " +
                 std::to_string(fontSize_) + " comes to " + std::to_string(px) + " pixels on screen, more than the " +
                 std::to_string(static_cast<int>(kMaxTextPixelSize)) + " text can be drawn at; not drawn");
    reportedTooLarge_ = true;
    return;
  }
  // Measuring and rendering a text is far dearer than drawing it: only a change redoes them.
  if (!layout_.IsValid() || px != layoutPx_) {
    layout_ = ctx.painter.LayoutText(text_, Font{font_, px});
    layoutPx_ = px;
  }
  ctx.painter.DrawText(layout_, ctx.Map({0, 0}), EffectiveColor(), alignment_, ctx.Angle());
}

void TextRenderer::ReadFields(FieldReader& reader) {
  Renderer::ReadFields(reader);
  text_ = reader.String("text", text_);
  font_ = reader.String("font", font_);
  fontSize_ = reader.Float("fontSize", fontSize_);
  if (fontSize_ <= 0) reader.Fail("fontSize", "must be greater than 0");
  if (fontSize_ > kMaxFontSize)
    reader.Fail("fontSize", "must be at most " + std::to_string(static_cast<int>(kMaxFontSize)));
  layout_ = {};
  if (reader.Has("alignment")) {
    std::string a = reader.String("alignment");
    if (auto anchor = ParseTextAnchor(a))
      alignment_ = *anchor;
    else
      reader.Fail("alignment", "expected upperLeft ... lowerRight (e.g. middleCenter), got '" + Clipped(a) + "'");
  }
}

}  // namespace engine
