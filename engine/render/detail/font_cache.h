// Fonts by (name, pixel size) and rendered text lines as textures, both cached.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <list>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine::detail {

/// Owned by a device; every texture it hands out belongs to that device's renderer and lives
/// until evicted or Clear(). Main thread only.
class FontCache {
 public:
  explicit FontCache(SDL_Renderer* renderer);
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  /// The font by name at px pixels; unknown names log once and fall back to DejaVu Sans. Null
  /// only when no font file can be opened at all.
  TTF_Font* Get(const std::string& name, int px);
  /// The font to set this line in: the named one, or IPAGothic when the named one lacks a glyph.
  TTF_Font* ForLine(const std::string& name, int px, std::string_view line);

  struct Line {
    SDL_Texture* texture = nullptr;  // white glyphs; colour comes from colour modulation
    int w = 0, h = 0;
  };
  /// The line rendered with that font; null texture for empty lines or on failure.
  const Line& Render(TTF_Font* font, std::string_view line);

  void Clear();

 private:
  static constexpr size_t kMaxLines = 256;

  SDL_Renderer* renderer_;
  bool ttfStarted_ = false;
  std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
  std::set<std::string> reported_;
  // Least recently used first.
  std::list<std::pair<std::string, Line>> lines_;
  std::unordered_map<std::string, std::list<std::pair<std::string, Line>>::iterator> index_;
};

/// Decodes UTF-8, replacing malformed bytes by U+FFFD.
std::u32string DecodeUtf8(std::string_view s);

}  // namespace engine::detail
