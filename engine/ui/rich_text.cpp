// Rich-text parsing and UTF-8 repair.
#include "engine/ui/rich_text.h"

#include <array>
#include <utility>

namespace engine {

std::string SanitizeUtf8(std::string_view s) {
  static constexpr char kReplacement[] = "\xEF\xBF\xBD";
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  bool lastBad = false;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    bool ok = len > 0 && i + len <= s.size();
    uint32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; ok && k < len; ++k) {
      auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (c & 0x3F);
    }
    if (ok) {
      static constexpr std::array<uint32_t, 5> kMin{0, 0, 0x80, 0x800, 0x10000};
      if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) ok = false;
    }
    if (!ok) {
      if (!lastBad) out += kReplacement;
      lastBad = true;
      ++i;
      continue;
    }
    lastBad = false;
    out.append(s.substr(i, len));
    i += len;
  }
  return out;
}

std::optional<Color> RichTextColor(std::string_view name) {
  static const std::pair<const char*, Color> kNames[] = {
      {"red", Color::Rgb(255, 0, 0)},      {"green", Color::Rgb(0, 128, 0)},     {"blue", Color::Rgb(0, 0, 255)},
      {"yellow", Color::Rgb(255, 235, 4)}, {"white", Color::Rgb(255, 255, 255)}, {"black", Color::Rgb(0, 0, 0)},
      {"orange", Color::Rgb(255, 165, 0)}, {"cyan", Color::Rgb(0, 255, 255)},    {"magenta", Color::Rgb(255, 0, 255)},
      {"grey", Color::Rgb(128, 128, 128)}, {"gray", Color::Rgb(128, 128, 128)},
  };
  if (!name.empty() && name[0] == '#') {
    if (name.size() != 7 && name.size() != 9) return std::nullopt;
    return Color::FromHex(name);
  }
  for (auto& [n, c] : kNames)
    if (name == n) return c;
  return std::nullopt;
}

std::vector<TextRun> ParseRichText(std::string_view raw) {
  const std::string text = SanitizeUtf8(raw);
  std::vector<TextRun> runs;
  std::vector<Color> stack;
  std::string pending;
  auto flush = [&] {
    if (pending.empty()) return;
    std::optional<Color> c = stack.empty() ? std::nullopt : std::optional<Color>(stack.back());
    if (!runs.empty() && runs.back().color == c)
      runs.back().text += pending;
    else
      runs.push_back({pending, c});
    pending.clear();
  };
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      size_t close = text.find('>', i);
      if (close != std::string::npos) {
        std::string_view tag(text.data() + i + 1, close - i - 1);
        if (tag.rfind("color=", 0) == 0) {
          std::string_view value = tag.substr(6);
          if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
          if (auto c = RichTextColor(value)) {
            flush();
            stack.push_back(*c);
            i = close + 1;
            continue;
          }
        } else if (tag == "/color" && !stack.empty()) {
          flush();
          stack.pop_back();
          i = close + 1;
          continue;
        }
      }
    }
    pending += text[i++];
  }
  flush();
  return runs;
}

}  // namespace engine
