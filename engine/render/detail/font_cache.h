// Fonts by (name, pixel size) and rendered text lines as textures, both cached.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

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

  SDL_Renderer* GetRenderer() const { return renderer_; }
  /// Alive exactly as long as this cache: text blocks hold it weakly to know their fonts and
  /// textures are still there.
  std::weak_ptr<const int> LifeToken() const { return alive_; }

 private:
  static constexpr size_t kMaxLines = 256;

  SDL_Renderer* renderer_;
  bool ttfStarted_ = false;
  // Lookups by (name, size): several names may share one font (an unknown name maps to the
  // fallback), so the map only borrows; opened_ owns each font exactly once.
  std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
  std::vector<TTF_Font*> opened_;
  std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
  std::set<std::string> reported_;
  // Least recently used first.
  std::list<std::pair<std::string, Line>> lines_;
  std::unordered_map<std::string, std::list<std::pair<std::string, Line>>::iterator> index_;
};

/// Text laid out for TextLayout: lines with their fonts and widths; each line's texture is made on
/// its first draw and owned here. Usable while the FontCache behind `owner` lives.
struct TextBlock {
  struct Line {
    std::string text;
    TTF_Font* font = nullptr;
    int w = 0;  // measured width in font pixels
    SDL_Texture* texture = nullptr;
    int textureW = 0, textureH = 0;
    bool rendered = false;
  };
  std::weak_ptr<const int> owner;
  SDL_Renderer* renderer = nullptr;
  float scale = 1;     // font pixels to screen pixels
  float lineStep = 0;  // screen pixels from one line's top to the next
  float lineHeight = 0;
  float width = 0, height = 0;
  std::vector<Line> lines;

  TextBlock() = default;
  TextBlock(const TextBlock&) = delete;
  TextBlock& operator=(const TextBlock&) = delete;
  ~TextBlock();
  bool IsAlive() const { return !owner.expired(); }
  /// The line's texture, rendered now if it has not been yet; null for empty lines or on failure.
  SDL_Texture* Texture(Line& line);
};

/// Renders one line in white for colour modulation; null texture on failure.
SDL_Texture* RenderLine(SDL_Renderer* renderer, TTF_Font* font, const std::string& text, int* w, int* h);

/// Decodes UTF-8, replacing malformed bytes by U+FFFD.
std::u32string DecodeUtf8(std::string_view s);

}  // namespace engine::detail
