// Rich-text colour tags and UTF-8 clean-up for UI texts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"

namespace engine {

/// A stretch of text in one colour; no colour means the element's own.
struct TextRun {
  std::string text;
  std::optional<Color> color;
  bool operator==(const TextRun&) const = default;
};

/// Replaces every invalid UTF-8 sequence (stray continuation bytes, overlong forms, surrogates,
/// truncated sequences, code points past U+10FFFF) by U+FFFD, one per bad byte run. Pure.
std::string SanitizeUtf8(std::string_view text);

/// Splits text at `<color=NAME>` ... `</color>` tags (names: red, green, blue, yellow, white,
/// black, orange, cyan, magenta, grey/gray, or `#rrggbb` / `#rrggbbaa`). Tags nest; a tag that is
/// not understood, or a closing tag without an opening one, stays in the text as written. Runs of
/// the same colour are merged. The text is sanitised first. Pure.
std::vector<TextRun> ParseRichText(std::string_view text);

/// The named colours of colour tags; nullopt when the name is not one.
std::optional<Color> RichTextColor(std::string_view name);

}  // namespace engine
