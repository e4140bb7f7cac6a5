// A line or block of text placed on its object.
#pragma once

#include <memory>
#include <string>

#include "engine/render/painter.h"
#include "engine/render/renderer.h"
#include "engine/render/text_style.h"

namespace engine {

/// Draws UTF-8 text in color with the anchor point of its block at the object's position, turned
/// with the object. fontSize is the em height in local units (pixels for screen-space text),
/// above 0 and at most kMaxFontSize. The text is laid out once and again only when the text, the
/// font or its size on screen changes (see TextLayout for the bounds on what shows).
class TextRenderer final : public Renderer {
 public:
  /// Largest fontSize content may give; a larger one is an error naming the field.
  static constexpr float kMaxFontSize = 2048.0f;

  std::string TypeName() const override { return "TextRenderer"; }

  const std::string& GetText() const { return text_; }
  void SetText(std::string text) {
    text_ = std::move(text);
    layout_ = {};
  }
  /// Font name (see Font).
  const std::string& GetFont() const { return font_; }
  void SetFont(std::string name) {
    font_ = std::move(name);
    layout_ = {};
  }
  float FontSize() const { return fontSize_; }
  void SetFontSize(float size) { fontSize_ = size; }
  TextAnchor Alignment() const { return alignment_; }
  void SetAlignment(TextAnchor a) { alignment_ = a; }

  void Draw(const DrawContext& ctx) override;
  void ReadFields(FieldReader& reader) override;

 private:
  std::string text_;
  std::string font_ = "DejaVuSans";
  float fontSize_ = 0.5f;
  TextAnchor alignment_ = TextAnchor::MiddleCenter;
  // The laid-out text and the pixel size it was laid out at.
  TextLayout layout_;
  float layoutPx_ = 0;
  bool reportedTooLarge_ = false;
};

}  // namespace engine
