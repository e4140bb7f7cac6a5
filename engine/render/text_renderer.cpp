// Text renderer: picks the pixel size from the object's scale on screen and hands over to the painter.
#include "engine/render/text_renderer.h"

#include "engine/core/field_reader.h"
#include "engine/render/painter.h"

namespace engine {

void TextRenderer::Draw(const DrawContext& ctx) {
  if (text_.empty()) return;
  float px = fontSize_ * glm::length(ctx.axisY());
  ctx.painter.DrawText(text_, Font{font_, px}, ctx.Map({0, 0}), effectiveColor(), alignment_, ctx.angle());
}

void TextRenderer::ReadFields(FieldReader& reader) {
  Renderer::ReadFields(reader);
  text_ = reader.String("text", text_);
  font_ = reader.String("font", font_);
  fontSize_ = reader.Float("fontSize", fontSize_);
  if (fontSize_ <= 0) reader.Fail("fontSize", "must be greater than 0");
  if (reader.Has("alignment")) {
    std::string a = reader.String("alignment");
    if (auto anchor = ParseTextAnchor(a))
      alignment_ = *anchor;
    else
      reader.Fail("alignment", "expected upperLeft ... lowerRight (e.g. middleCenter), got '" + a + "'");
  }
}

}  // namespace engine
