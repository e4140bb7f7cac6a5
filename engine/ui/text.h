// A UI text: UTF-8 with colour tags, aligned, wrapped and clipped to its rectangle.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/render/text_style.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rich_text.h"

namespace engine {

enum class HorizontalOverflow { Wrap, Overflow };
enum class VerticalOverflow { Truncate, Overflow };

/// Draws its text in its rectangle: fontSize is in canvas units, alignment places the block (nine
/// positions), Wrap breaks lines at spaces to fit the width (a word longer than the width keeps a
/// line to itself), Truncate drops lines that do not fit the height. With richText, `<color=...>`
/// tags colour parts (see ParseRichText). Invalid UTF-8 shows U+FFFD. The line layout is measured
/// once and reused until the text, font, size or rectangle changes. Main thread only.
class Text final : public Graphic {
 public:
  std::string TypeName() const override { return "Text"; }

  const std::string& GetText() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  const std::string& GetFont() const { return font_; }
  void SetFont(std::string name) { font_ = std::move(name); }
  float FontSize() const { return fontSize_; }
  void SetFontSize(float size) { fontSize_ = size; }
  TextAnchor Alignment() const { return alignment_; }
  void SetAlignment(TextAnchor a) { alignment_ = a; }
  HorizontalOverflow GetHorizontalOverflow() const { return horizontalOverflow_; }
  void SetHorizontalOverflow(HorizontalOverflow o) { horizontalOverflow_ = o; }
  VerticalOverflow GetVerticalOverflow() const { return verticalOverflow_; }
  void SetVerticalOverflow(VerticalOverflow o) { verticalOverflow_ = o; }
  bool IsRichText() const { return richText_; }
  void SetRichText(bool on) { richText_ = on; }

  /// One placed piece of a laid-out line (device pixels from the block's left).
  struct Piece {
    std::string text;
    std::optional<Color> color;
    float x = 0;
  };
  struct Line {
    std::vector<Piece> pieces;
    float width = 0;
  };
  /// The lines of the last layout (for tests and tools).
  const std::vector<Line>& Lines() const { return layout_.lines; }
  /// How many times the layout was measured (a cache that works keeps this still).
  int LayoutCount() const { return layoutCount_; }

  void Draw(UiDrawContext& ctx) override;
  void ReadFields(FieldReader& reader) override;

 private:
  struct Key {
    std::string text, font;
    float px = 0, width = 0;
    bool wrap = false, rich = false;
    bool operator==(const Key&) const = default;
  };
  struct Layout {
    Key key;
    std::vector<Line> lines;
    float lineSkip = 0;
    float lineHeight = 0;
    bool valid = false;
  };
  void Relayout(Painter& painter, const Key& key);

  std::string text_;
  std::string font_ = "DejaVuSans";
  float fontSize_ = 24.0f;
  TextAnchor alignment_ = TextAnchor::MiddleCenter;
  HorizontalOverflow horizontalOverflow_ = HorizontalOverflow::Wrap;
  VerticalOverflow verticalOverflow_ = VerticalOverflow::Overflow;
  bool richText_ = true;
  Layout layout_;
  int layoutCount_ = 0;
};

}  // namespace engine
