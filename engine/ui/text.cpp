// Text: line breaking over coloured runs, the layout cache, and drawing piece by piece.
#include "engine/ui/text.h"

#include <algorithm>

#include "engine/core/field_reader.h"
#include "engine/render/painter.h"
#include "engine/ui/detail/ui_fields.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void Text::Relayout(Painter& painter, const Key& key) {
  ++layoutCount_;
  layout_ = {};
  layout_.key = key;
  layout_.valid = true;
  const Font font{key.font, key.px};
  layout_.lineHeight = painter.MeasureText("Ag", font).y;
  layout_.lineSkip = painter.MeasureText("A\nA", font).y - painter.MeasureText("A", font).y;
  if (layout_.lineSkip <= 0) layout_.lineSkip = layout_.lineHeight;
  const float space = painter.MeasureText("a a", font).x - painter.MeasureText("aa", font).x;

  std::vector<TextRun> runs = key.rich ? ParseRichText(key.text) : std::vector<TextRun>{{SanitizeUtf8(key.text), {}}};
  std::vector<Line>& lines = layout_.lines;
  lines.emplace_back();
  // Words are measured once each; a word split across colour runs is measured per part.
  bool pendingSpace = false;
  auto addWord = [&](const std::string& word, const std::optional<Color>& color, bool joinsPrevious) {
    float w = painter.MeasureText(word, font).x;
    Line* line = &lines.back();
    float gap = (pendingSpace && !line->pieces.empty()) ? space : 0;
    if (key.wrap && !joinsPrevious && !line->pieces.empty() && line->width + gap + w > key.width + 0.5f) {
      lines.emplace_back();
      line = &lines.back();
      gap = 0;
    }
    float x = line->width + gap;
    if (joinsPrevious && !line->pieces.empty() && gap == 0 && line->pieces.back().color == color)
      line->pieces.back().text += word;
    else
      line->pieces.push_back({word, color, x});
    line->width = x + w;
    pendingSpace = false;
  };
  bool lastWasWordChar = false;
  for (const TextRun& run : runs) {
    std::string word;
    bool wordJoins = lastWasWordChar;  // continues a word from the previous run
    auto endWord = [&] {
      if (!word.empty()) addWord(word, run.color, wordJoins);
      word.clear();
      wordJoins = false;
    };
    for (char ch : run.text) {
      if (ch == '\n') {
        endWord();
        lines.emplace_back();
        pendingSpace = false;
        lastWasWordChar = false;
      } else if (ch == ' ') {
        endWord();
        pendingSpace = true;
        lastWasWordChar = false;
      } else {
        word += ch;
        lastWasWordChar = true;
      }
    }
    endWord();
  }
}

void Text::Draw(UiDrawContext& ctx) {
  RectTransform* rt = GetRectTransform();
  const UiRect r = rt->ScreenRect();
  const float px = fontSize_ * rt->ScreenScale().y;
  if (text_.empty() || px <= 0.5f) return;
  Key key{text_, font_, px, r.Width(), horizontalOverflow_ == HorizontalOverflow::Wrap, richText_};
  if (!layout_.valid || !(layout_.key == key)) Relayout(ctx.painter, key);

  const auto& lines = layout_.lines;
  size_t count = lines.size();
  if (verticalOverflow_ == VerticalOverflow::Truncate && layout_.lineSkip > 0) {
    float room = r.Height() - layout_.lineHeight;
    size_t fit = room < 0 ? 0 : 1 + static_cast<size_t>(room / layout_.lineSkip + 1e-3f);
    count = std::min(count, fit);
  }
  if (count == 0) return;
  const float blockH = static_cast<float>(count - 1) * layout_.lineSkip + layout_.lineHeight;
  const float ax = AnchorX(alignment_), ay = AnchorY(alignment_);
  // Device rows: the block's top edge, placed by the vertical alignment in the rectangle.
  const float rectTop = ctx.screenHeight - r.max.y;
  const float top = rectTop + ay * (r.Height() - blockH);
  const Color base = DrawColor();
  const Font font{font_, px};
  for (size_t i = 0; i < count; ++i) {
    const Line& line = lines[i];
    float left = r.min.x + ax * (r.Width() - line.width);
    float y = top + static_cast<float>(i) * layout_.lineSkip;
    for (const Piece& p : line.pieces) {
      Color c = p.color ? p.color->WithAlpha(p.color->a * base.a) : base;
      ctx.painter.DrawText(p.text, font, {left + p.x, y}, c, TextAnchor::UpperLeft);
    }
  }
}

void Text::ReadFields(FieldReader& reader) {
  Graphic::ReadFields(reader);
  text_ = reader.String("text", text_);
  font_ = reader.String("font", font_);
  if (reader.Has("fontSize")) {
    float s = reader.Float("fontSize", fontSize_);
    if (!(s > 0) || s > 1000)
      reader.Fail("fontSize", "must be greater than 0 and at most 1000");
    else
      fontSize_ = s;
  }
  if (reader.Has("alignment")) {
    std::string a = reader.String("alignment");
    if (auto anchor = ParseTextAnchor(a))
      alignment_ = *anchor;
    else
      reader.Fail("alignment", "expected upperLeft ... lowerRight (e.g. middleCenter), got '" + a + "'");
  }
  horizontalOverflow_ =
      ui_fields::Choice(reader, "horizontalOverflow", horizontalOverflow_,
                        {{"wrap", HorizontalOverflow::Wrap}, {"overflow", HorizontalOverflow::Overflow}});
  verticalOverflow_ =
      ui_fields::Choice(reader, "verticalOverflow", verticalOverflow_,
                        {{"truncate", VerticalOverflow::Truncate}, {"overflow", VerticalOverflow::Overflow}});
  richText_ = reader.Bool("richText", richText_);
}

}  // namespace engine
