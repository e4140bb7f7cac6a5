// Font lookup by name (content fonts first, then the Debian font packages) and the text-line cache.
#include "engine/render/detail/font_cache.h"

#include <filesystem>
#include <optional>

#include "engine/core/content_paths.h"
#include "engine/core/log.h"
#include "engine/render/font_files.h"

namespace engine::detail {
namespace {

constexpr const char* kDefaultFont = "DejaVuSans";
constexpr const char* kJapaneseFont = "IPAGothic";

std::optional<std::filesystem::path> ResolveFont(const std::string& name) { return FindFontFile(name); }

}  // namespace

std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    bool ok = len > 0 && i + len <= s.size();
    for (int k = 1; ok && k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc >> 6) != 2) ok = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(len);
  }
  return out;
}

FontCache::FontCache(SDL_Renderer* renderer) : renderer_(renderer) {
  // TTF_Init counts its callers, so each cache can pair its own Init and Quit.
  if (TTF_Init() == 0)
    ttfStarted_ = true;
  else
    Log::Error(std::string("Text rendering unavailable: ") + TTF_GetError());
}

FontCache::~FontCache() {
  Clear();
  fonts_.clear();
  for (TTF_Font* f : opened_) TTF_CloseFont(f);
  opened_.clear();
  if (ttfStarted_) TTF_Quit();
}

TTF_Font* FontCache::Get(const std::string& name, int px) {
  if (!ttfStarted_) return nullptr;
  auto key = std::make_pair(name, px);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  TTF_Font* font = nullptr;
  if (auto path = ResolveFont(name)) {
    font = TTF_OpenFont(path->c_str(), px);
    if (font) opened_.push_back(font);
    if (!font && reported_.insert(name).second)
      Log::Error("Font '" + Clipped(name) + "' (" + path->string() + ") cannot be opened: " + TTF_GetError());
  } else if (reported_.insert(name).second) {
    Log::Error("Font '" + Clipped(name) + "' not found; using " + kDefaultFont + ".");
  }
  if (!font && name != kDefaultFont) font = Get(kDefaultFont, px);
  if (font) {
    // Hinting shifts glyph outlines to the pixel grid, which looks jittery when text scales.
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  }
  fonts_[key] = font;
  return font;
}

TTF_Font* FontCache::ForLine(const std::string& name, int px, std::string_view line) {
  TTF_Font* font = Get(name, px);
  if (!font || name == kJapaneseFont) return font;
  for (char32_t cp : DecodeUtf8(line)) {
    if (cp < 0x80 || TTF_GlyphIsProvided32(font, cp)) continue;
    if (TTF_Font* jp = Get(kJapaneseFont, px)) return jp;
    break;
  }
  return font;
}

const FontCache::Line& FontCache::Render(TTF_Font* font, std::string_view line) {
  static const Line kEmpty;
  if (!font || line.empty()) return kEmpty;
  std::string key = std::to_string(reinterpret_cast<uintptr_t>(font)) + '|' + std::string(line);
  if (auto it = index_.find(key); it != index_.end()) {
    lines_.splice(lines_.end(), lines_, it->second);
    return it->second->second;
  }
  Line out;
  out.texture = RenderLine(renderer_, font, std::string(line), &out.w, &out.h);
  if (lines_.size() >= kMaxLines) {
    auto& [oldKey, old] = lines_.front();
    if (old.texture) SDL_DestroyTexture(old.texture);
    index_.erase(oldKey);
    lines_.pop_front();
  }
  lines_.emplace_back(std::move(key), out);
  auto it = std::prev(lines_.end());
  index_[it->first] = it;
  return it->second;
}

SDL_Texture* RenderLine(SDL_Renderer* renderer, TTF_Font* font, const std::string& text, int* w, int* h) {
  *w = *h = 0;
  SDL_Surface* surf = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
  if (!surf) return nullptr;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surf);
  *w = surf->w;
  *h = surf->h;
  SDL_FreeSurface(surf);
  if (texture) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  }
  return texture;
}

TextBlock::~TextBlock() {
  // Once the cache is gone its renderer has freed these textures with itself.
  if (!IsAlive()) return;
  for (auto& line : lines)
    if (line.texture) SDL_DestroyTexture(line.texture);
}

SDL_Texture* TextBlock::Texture(Line& line) {
  if (!line.rendered) {
    line.rendered = true;
    if (line.font && !line.text.empty())
      line.texture = RenderLine(renderer, line.font, line.text, &line.textureW, &line.textureH);
  }
  return line.texture;
}

void FontCache::Clear() {
  for (auto& [key, line] : lines_)
    if (line.texture) SDL_DestroyTexture(line.texture);
  lines_.clear();
  index_.clear();
}

}  // namespace engine::detail
