// A line or block of text placed on its object.
#pragma once

#include <memory>
#include <string>

#include "engine/render/renderer.h"
#include "engine/render/text_style.h"

namespace engine {

/// Draws UTF-8 text in color with the anchor point of its block at the object's position, turned
/// with the object. fontSize is the em height in local units (pixels for screen-space text).
class TextRenderer final : public Renderer {
 public:
  std::string TypeName() const override { return "TextRenderer"; }

  const std::string& text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  /// Font name (see Font).
  const std::string& font() const { return font_; }
  void SetFont(std::string name) { font_ = std::move(name); }
  float fontSize() const { return fontSize_; }
  void SetFontSize(float size) { fontSize_ = size; }
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor a) { alignment_ = a; }

  void Draw(const DrawContext& ctx) override;
  void ReadFields(FieldReader& reader) override;

 private:
  std::string text_;
  std::string font_ = "DejaVuSans";
  float fontSize_ = 0.5f;
  TextAnchor alignment_ = TextAnchor::MiddleCenter;
};

}  // namespace engine
