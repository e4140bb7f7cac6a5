// Painter: shapes become fringed triangle lists for SDL_RenderGeometry; text and sprites are
// textures drawn with SDL_RenderCopyExF.
#include "engine/render/painter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "engine/render/detail/device_state.h"
#include "engine/render/detail/triangulate.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

using detail::Mesh;
using detail::ToSdl;

constexpr float kPi = std::numbers::pi_v<float>;

void Draw(SDL_Renderer* r, const Mesh& m, const std::vector<int>& indices, SDL_BlendMode blend) {
  if (indices.empty()) return;
  SDL_SetRenderDrawBlendMode(r, blend);
  SDL_RenderGeometry(r, nullptr, m.vertices.data(), static_cast<int>(m.vertices.size()), indices.data(),
                     static_cast<int>(indices.size()));
}

// A pixel coordinate held within a pixel of the output, so far-off shapes stay countable in ints.
float Held(float v, int size) { return std::clamp(v, -1.0f, static_cast<float>(size) + 1.0f); }

// The snapped inside of a mesh whose solid part is one axis-aligned rectangle (two triangles over
// four corners), as whole pixels within the output's reach; nullopt for anything else.
std::optional<SDL_Rect> SolidRect(const Mesh& m, int outW, int outH) {
  if (m.solid.size() != 6) return std::nullopt;
  float x0 = m.vertices[m.solid[0]].position.x, x1 = x0;
  float y0 = m.vertices[m.solid[0]].position.y, y1 = y0;
  for (int i : m.solid) {
    const SDL_FPoint p = m.vertices[i].position;
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  for (int i : m.solid) {
    const SDL_FPoint p = m.vertices[i].position;
    const SDL_Color c = m.vertices[i].color, c0 = m.vertices[m.solid[0]].color;
    if ((p.x != x0 && p.x != x1) || (p.y != y0 && p.y != y1)) return std::nullopt;
    if (c.r != c0.r || c.g != c0.g || c.b != c0.b || c.a != c0.a) return std::nullopt;
  }
  // Two triangles on the rectangle's corners that cover it: their areas add up to its own.
  auto area = [&](int k) {
    const SDL_FPoint a = m.vertices[m.solid[k]].position, b = m.vertices[m.solid[k + 1]].position,
                     c = m.vertices[m.solid[k + 2]].position;
    return std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  };
  if (x1 <= x0 || y1 <= y0 || area(0) + area(3) != (x1 - x0) * (y1 - y0)) return std::nullopt;
  x0 = Held(x0, outW), x1 = Held(x1, outW), y0 = Held(y0, outH), y1 = Held(y1, outH);
  return SDL_Rect{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
}

// The rows of a convex outline with whole-pixel corners: a pixel is inside when its centre is,
// counting a centre on the left or top edge in and one on the right or bottom edge out, so
// neighbouring shapes share no pixel and leave none out.
void ConvexRows(const Mesh& m, int outW, int outH, std::vector<SDL_Rect>& rows) {
  rows.clear();
  const int n = m.convexCount;
  float top = m.vertices[m.convexBegin].position.y, bottom = top;
  for (int k = 1; k < n; ++k) {
    top = std::min(top, m.vertices[m.convexBegin + k].position.y);
    bottom = std::max(bottom, m.vertices[m.convexBegin + k].position.y);
  }
  const int y0 = std::max(0, static_cast<int>(std::ceil(Held(top, outH) - 0.5f)));
  const int y1 = std::min(outH, static_cast<int>(std::ceil(Held(bottom, outH) - 0.5f)));
  for (int y = y0; y < y1; ++y) {
    const float yc = static_cast<float>(y) + 0.5f;
    float xl = std::numeric_limits<float>::max(), xr = -std::numeric_limits<float>::max();
    for (int k = 0; k < n; ++k) {
      const SDL_FPoint a = m.vertices[m.convexBegin + k].position;
      const SDL_FPoint b = m.vertices[m.convexBegin + (k + 1) % n].position;
      if ((a.y <= yc) == (b.y <= yc)) continue;
      const float x = a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y);
      xl = std::min(xl, x);
      xr = std::max(xr, x);
    }
    if (!(xr > xl)) continue;
    xl = Held(xl, outW), xr = Held(xr, outW);
    const int x0 = static_cast<int>(std::ceil(xl - 0.5f)), x1 = static_cast<int>(std::ceil(xr - 0.5f));
    if (x1 > x0) rows.push_back({x0, y, x1 - x0, 1});
  }
}

// Opaque insides are written without blending: the software renderer then skips its per-triangle
// scratch surface, and the result is the same.
void Submit(detail::DeviceState& s, Mesh& m, bool opaque) {
  const SDL_BlendMode solidBlend = opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  if (s.snapVertices) {
    detail::SnapToPixels(m);
    // The software renderer tests every pixel of a triangle's bounding box; an upright rectangle
    // (boxes, grounds, panels, full-screen fades) is filled row by row instead, in the exact colour
    // (its triangle path rounds uniform colours by up to two levels).
    if (auto rect = SolidRect(m, s.width, s.height)) {
      const SDL_Color c = m.vertices[m.solid[0]].color;
      SDL_SetRenderDrawBlendMode(s.renderer, solidBlend);
      SDL_SetRenderDrawColor(s.renderer, c.r, c.g, c.b, c.a);
      SDL_RenderFillRect(s.renderer, &*rect);
      Draw(s.renderer, m, m.fringe, SDL_BLENDMODE_BLEND);
      return;
    }
    // A convex inside (discs, rounded rectangles, convex polygons) likewise, one span a row.
    if (m.convexCount >= 3) {
      const SDL_Color c = m.vertices[m.convexBegin].color;
      ConvexRows(m, s.width, s.height, s.rows);
      SDL_SetRenderDrawBlendMode(s.renderer, solidBlend);
      SDL_SetRenderDrawColor(s.renderer, c.r, c.g, c.b, c.a);
      if (!s.rows.empty()) SDL_RenderFillRects(s.renderer, s.rows.data(), static_cast<int>(s.rows.size()));
      Draw(s.renderer, m, m.fringe, SDL_BLENDMODE_BLEND);
      return;
    }
  }
  Draw(s.renderer, m, m.solid, solidBlend);
  Draw(s.renderer, m, m.fringe, SDL_BLENDMODE_BLEND);
}

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (true) {
    size_t nl = text.find('\n', start);
    lines.push_back(text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return lines;
}

struct FontScale {
  int px = 0;
  float scale = 1;
};

// TrueType sizes are whole pixels; the texture is scaled by the remainder, and very large text is
// rendered at a capped size and scaled up rather than making huge glyph textures.
FontScale ScaleFor(float pixelSize) {
  if (!(pixelSize >= 1.0f) || pixelSize > kMaxTextPixelSize) return {};
  int px = std::clamp(static_cast<int>(std::lround(pixelSize)), 1, 256);
  return {px, pixelSize / static_cast<float>(px)};
}

}  // namespace

void Painter::Clear(Color color) {
  SDL_Color c = ToSdl(color);
  SDL_SetRenderDrawColor(s_.renderer, c.r, c.g, c.b, c.a);
  SDL_RenderClear(s_.renderer);
}

void Painter::FillRect(const RectF& rect, Color color) {
  if (rect.w <= 0 || rect.h <= 0) return;
  const glm::vec2 pts[4] = {
      {rect.x, rect.y}, {rect.x + rect.w, rect.y}, {rect.x + rect.w, rect.y + rect.h}, {rect.x, rect.y + rect.h}};
  SDL_Color c = ToSdl(color);
  Mesh& m = s_.scratch;
  m.Clear();
  detail::AddConvex(m, pts, c);
  Submit(s_, m, c.a == 255);
}

void Painter::FillRoundedRect(const RectF& rect, float radius, Color color) {
  if (rect.w <= 0 || rect.h <= 0) return;
  float r = std::clamp(radius, 0.0f, std::min(rect.w, rect.h) * 0.5f);
  if (r < 0.5f) {
    FillRect(rect, color);
    return;
  }
  int segs = std::max(2, detail::CircleSegments(r) / 4);
  std::vector<glm::vec2> pts;
  float x0 = rect.x + r, x1 = rect.x + rect.w - r, y0 = rect.y + r, y1 = rect.y + rect.h - r;
  detail::AppendArc(pts, {x0, y0}, r, kPi, 1.5f * kPi, segs);
  detail::AppendArc(pts, {x1, y0}, r, 1.5f * kPi, 2 * kPi, segs);
  detail::AppendArc(pts, {x1, y1}, r, 0, 0.5f * kPi, segs);
  detail::AppendArc(pts, {x0, y1}, r, 0.5f * kPi, kPi, segs);
  auto clean = detail::CleanPoints(pts, true);
  SDL_Color c = ToSdl(color);
  Mesh& m = s_.scratch;
  m.Clear();
  detail::AddConvex(m, clean, c);
  Submit(s_, m, c.a == 255);
}

void Painter::FillCircle(glm::vec2 center, float radius, Color color) {
  if (!(radius > 0)) return;
  SDL_Color c = ToSdl(color);
  Mesh& m = s_.scratch;
  m.Clear();
  detail::AddDisc(m, center, radius, c);
  Submit(s_, m, c.a == 255);
}

void Painter::StrokeCircle(glm::vec2 center, float radius, float width, Color color) {
  if (!(width > 0) || !(radius > 0)) return;
  SDL_Color c = ToSdl(color);
  Mesh& m = s_.scratch;
  m.Clear();
  detail::AddRing(m, center, std::max(0.0f, radius - width * 0.5f), radius + width * 0.5f, c);
  Submit(s_, m, c.a == 255 && width >= 1);
}

void Painter::FillPolygon(std::span<const glm::vec2> points, Color color) {
  auto pts = detail::CleanPoints(points, true);
  if (pts.size() < 3) return;
  SDL_Color c = ToSdl(color);
  Mesh& m = s_.scratch;
  m.Clear();
  if (detail::IsConvex(pts)) {
    detail::AddConvex(m, pts, c);
    Submit(s_, m, c.a == 255);
    return;
  }
  auto tris = detail::Triangulate(pts);
  if (tris.empty()) return;
  detail::AddPolygon(m, pts, tris, c);
  Submit(s_, m, c.a == 255);
}

void Painter::FillPolygonGradient(std::span<const glm::vec2> points, Color from, Color to, glm::vec2 fromPx,
                                  glm::vec2 toPx) {
  auto pts = detail::CleanPoints(points, true);
  if (pts.size() < 3) return;
  auto tris = detail::Triangulate(pts);
  if (tris.empty()) return;
  Mesh& m = s_.scratch;
  m.Clear();
  detail::AddPolygon(m, pts, tris, SDL_Color{255, 255, 255, 255});
  // A linear ramp is exact under the triangles' colour interpolation, so vertices suffice; the
  // fringe keeps its own fade on top of the ramp's alpha.
  const glm::vec2 axis = toPx - fromPx;
  const float length2 = glm::dot(axis, axis);
  for (SDL_Vertex& v : m.vertices) {
    const float t =
        length2 > 1e-6f
            ? std::clamp(glm::dot(glm::vec2(v.position.x, v.position.y) - fromPx, axis) / length2, 0.0f, 1.0f)
            : 0.0f;
    SDL_Color c = ToSdl(Lerp(from, to, t));
    c.a = static_cast<Uint8>(c.a * v.color.a / 255);
    v.color = c;
  }
  for (auto& fp : m.fringePoints) fp.alpha = m.vertices[static_cast<size_t>(fp.inside)].color.a;
  Submit(s_, m, from.a >= 1.0f && to.a >= 1.0f);
}

namespace {

// The software renderer scans every triangle's bounding box, so one long slanted segment costs its
// length squared; cut into short collinear pieces (mitred, so no extra joins) it costs its length.
std::vector<glm::vec2> SplitLongSegments(const std::vector<glm::vec2>& pts, bool closed, float maxLength) {
  std::vector<glm::vec2> out;
  const size_t n = pts.size();
  const size_t segs = closed ? n : n - 1;
  out.reserve(n);
  for (size_t k = 0; k < segs; ++k) {
    const glm::vec2 a = pts[k], b = pts[(k + 1) % n];
    out.push_back(a);
    const int pieces = static_cast<int>(std::min(std::ceil(glm::distance(a, b) / maxLength), 4096.0f));
    for (int i = 1; i < pieces; ++i) out.push_back(a + (b - a) * (static_cast<float>(i) / static_cast<float>(pieces)));
  }
  if (!closed) out.push_back(pts.back());
  return out;
}

}  // namespace

void Painter::StrokePolyline(std::span<const glm::vec2> points, float width, Color color, bool closed) {
  if (!(width > 0)) return;
  auto pts = detail::CleanPoints(points, closed);
  if (pts.empty()) return;
  if (s_.snapVertices && pts.size() > 1) pts = SplitLongSegments(pts, closed, 32.0f);
  SDL_Color c = ToSdl(color);
  // Hairlines are drawn one pixel wide and faded by their width.
  if (width < 1) c.a = static_cast<Uint8>(c.a * width);
  float half = std::max(width, 1.0f) * 0.5f;
  if (c.a == 0) return;
  Mesh& m = s_.scratch;
  m.Clear();
  SDL_Renderer* r = s_.renderer;
  SDL_Texture* layer = c.a < 255 && pts.size() > 1 ? s_.Layer() : nullptr;
  if (!layer) {
    detail::AddPolyline(m, pts, half, c, closed);
    Submit(s_, m, c.a == 255);
    return;
  }
  // Joins and segments overlap; drawn straight, a translucent line would darken where they do.
  // Draw it opaque into the layer and lay the layer over the frame once.
  glm::vec2 lo = pts[0], hi = pts[0];
  for (glm::vec2 p : pts) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  int x0 = std::max(0, static_cast<int>(std::floor(lo.x - half - 2)));
  int y0 = std::max(0, static_cast<int>(std::floor(lo.y - half - 2)));
  int x1 = std::min(s_.width, static_cast<int>(std::ceil(hi.x + half + 2)));
  int y1 = std::min(s_.height, static_cast<int>(std::ceil(hi.y + half + 2)));
  if (x1 <= x0 || y1 <= y0) return;
  SDL_Rect box{x0, y0, x1 - x0, y1 - y0};
  SDL_Texture* prev = SDL_GetRenderTarget(r);
  SDL_SetRenderTarget(r, layer);
  // Clearing to the line's own colour at zero alpha keeps the fringe from darkening when the
  // layer is blended.
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r, c.r, c.g, c.b, 0);
  SDL_RenderFillRect(r, &box);
  detail::AddPolyline(m, pts, half, SDL_Color{c.r, c.g, c.b, 255}, closed);
  Submit(s_, m, true);
  SDL_SetRenderTarget(r, prev);
  SDL_SetTextureAlphaMod(layer, c.a);
  SDL_RenderCopy(r, layer, &box, &box);
}

void Painter::FillVerticalGradient(const RectF& rect, Color top, Color bottom) {
  if (rect.w <= 0 || rect.h <= 0) return;
  SDL_Color t = ToSdl(top), b = ToSdl(bottom);
  const bool opaque = t.a == 255 && b.a == 255;
  if (s_.snapVertices) {
    // The software renderer shades a multi-coloured triangle pixel by pixel (about 10 ms for a
    // full screen); one solid row at a time is a memset each.
    SDL_SetRenderDrawBlendMode(s_.renderer, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    int y0 = static_cast<int>(std::lround(rect.y)), y1 = static_cast<int>(std::lround(rect.y + rect.h));
    int x0 = static_cast<int>(std::lround(rect.x)), x1 = static_cast<int>(std::lround(rect.x + rect.w));
    for (int y = y0; y < y1; ++y) {
      float f = std::clamp((static_cast<float>(y) + 0.5f - rect.y) / rect.h, 0.0f, 1.0f);
      SDL_Color c = ToSdl(Lerp(top, bottom, f));
      SDL_SetRenderDrawColor(s_.renderer, c.r, c.g, c.b, c.a);
      SDL_Rect row{x0, y, x1 - x0, 1};
      SDL_RenderFillRect(s_.renderer, &row);
    }
    return;
  }
  Mesh& m = s_.scratch;
  m.Clear();
  int i0 = m.Add({rect.x, rect.y}, t);
  int i1 = m.Add({rect.x + rect.w, rect.y}, t);
  int i2 = m.Add({rect.x + rect.w, rect.y + rect.h}, b);
  int i3 = m.Add({rect.x, rect.y + rect.h}, b);
  m.solid = {i0, i1, i2, i0, i2, i3};
  Submit(s_, m, opaque);
}

void Painter::DrawTexture(const Texture& texture, std::optional<RectF> src, const RectF& dest, float angle, Color tint,
                          bool flipX, bool flipY) {
  auto* tex = static_cast<SDL_Texture*>(texture.Native());
  if (!tex || dest.w <= 0 || dest.h <= 0) return;
  SDL_Color c = ToSdl(tint);
  if (c.a == 0) return;
  SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(tex, c.a);
  SDL_Rect srcRect;
  if (src) {
    srcRect = {static_cast<int>(src->x), static_cast<int>(src->y), static_cast<int>(src->w), static_cast<int>(src->h)};
  }
  SDL_FRect dst{dest.x, dest.y, dest.w, dest.h};
  int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  SDL_RenderCopyExF(s_.renderer, tex, src ? &srcRect : nullptr, &dst, angle, nullptr,
                    static_cast<SDL_RendererFlip>(flip));
}

void Painter::SetClip(std::optional<RectF> rect) {
  if (!rect) {
    SDL_RenderSetClipRect(s_.renderer, nullptr);
    return;
  }
  // Whole pixels: round outwards so a clip on a half pixel does not lose the fringe row.
  int x0 = static_cast<int>(std::floor(rect->x)), y0 = static_cast<int>(std::floor(rect->y));
  int x1 = static_cast<int>(std::ceil(rect->x + rect->w)), y1 = static_cast<int>(std::ceil(rect->y + rect->h));
  SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  SDL_RenderSetClipRect(s_.renderer, &r);
}

namespace {

// Where a text's lines are and how wide: the one layout both DrawText forms share. Lines past the
// bounds in painter.h are dropped or cut, so no outside text makes unbounded work or textures.
struct Laid {
  struct Line {
    std::string_view text;
    TTF_Font* font = nullptr;
    int w = 0;
  };
  std::vector<Line> lines;
  int widest = 0;
  TTF_Font* main = nullptr;
};

// The longest prefix of s no longer than limit bytes that ends on a character boundary.
std::string_view CutAtCharacter(std::string_view s, size_t limit) {
  if (s.size() <= limit) return s;
  while (limit > 0 && (static_cast<unsigned char>(s[limit]) & 0xC0) == 0x80) --limit;
  return s.substr(0, limit);
}

// Byte length of the first `characters` UTF-8 characters of s.
size_t BytesOfCharacters(std::string_view s, int characters) {
  size_t i = 0;
  for (int n = 0; n < characters && i < s.size(); ++n) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  }
  return i;
}

std::optional<Laid> Lay(detail::FontCache* fonts, std::string_view text, const Font& font, int px) {
  if (!fonts || px == 0 || text.empty()) return std::nullopt;
  Laid out;
  out.main = fonts->Get(font.name, px);
  if (!out.main) return std::nullopt;
  for (std::string_view line : SplitLines(text)) {
    if (out.lines.size() == kMaxTextLines) break;
    Laid::Line l{CutAtCharacter(line, kMaxTextLineBytes), nullptr, 0};
    if (!l.text.empty()) {
      l.font = fonts->ForLine(font.name, px, l.text);
      std::string z(l.text);
      int h = 0;
      if (TTF_SizeUTF8(l.font, z.c_str(), &l.w, &h) != 0) l.w = 0;
      if (l.w > kMaxTextLineWidth) {
        int extent = 0, count = 0;
        if (TTF_MeasureUTF8(l.font, z.c_str(), kMaxTextLineWidth, &extent, &count) == 0) {
          l.text = l.text.substr(0, BytesOfCharacters(l.text, count));
          l.w = extent;
        } else {
          l.text = {};
          l.w = 0;
        }
      }
    }
    out.widest = std::max(out.widest, l.w);
    out.lines.push_back(l);
  }
  return out;
}

glm::vec2 BlockSize(const Laid& laid, const FontScale& fs) {
  float h = static_cast<float>((static_cast<int>(laid.lines.size()) - 1) * TTF_FontLineSkip(laid.main) +
                               TTF_FontHeight(laid.main));
  return {static_cast<float>(laid.widest) * fs.scale, h * fs.scale};
}

// Copies the part of a line texture that can reach the output: dst is the whole line, turned by
// angle about the screen point pivot. Only a window the size of the output's diagonal is copied, so
// a huge or far-off line costs no more than a visible one (SDL's software renderer allocates a
// scratch surface the size of whatever it turns).
// Whether any of dst, turned by angle about pivot, comes within the output's reach (as CopyLine).
bool Reaches(const SDL_FRect& dst, glm::vec2 pivot, float angle, int outW, int outH) {
  const float a = angle * kPi / 180.0f, c = std::cos(a), sn = std::sin(a);
  const glm::vec2 d = glm::vec2(static_cast<float>(outW), static_cast<float>(outH)) * 0.5f - pivot;
  const glm::vec2 local = pivot + glm::vec2(c * d.x + sn * d.y, -sn * d.x + c * d.y) - glm::vec2(dst.x, dst.y);
  const float reach = 0.5f * std::hypot(static_cast<float>(outW), static_cast<float>(outH)) + 2.0f;
  return local.x + reach >= 0 && local.x - reach <= dst.w && local.y + reach >= 0 && local.y - reach <= dst.h;
}

void CopyLine(SDL_Renderer* r, SDL_Texture* texture, int texW, int texH, const SDL_FRect& dst, glm::vec2 pivot,
              float angle, int outW, int outH) {
  if (texW <= 0 || texH <= 0 || !(dst.w > 0) || !(dst.h > 0)) return;
  const float a = angle * kPi / 180.0f, c = std::cos(a), sn = std::sin(a);
  // The output's centre in the line's own (unturned) frame, relative to its top-left corner.
  const glm::vec2 d = glm::vec2(static_cast<float>(outW), static_cast<float>(outH)) * 0.5f - pivot;
  const glm::vec2 local = pivot + glm::vec2(c * d.x + sn * d.y, -sn * d.x + c * d.y) - glm::vec2(dst.x, dst.y);
  const float reach = 0.5f * std::hypot(static_cast<float>(outW), static_cast<float>(outH)) + 2.0f;
  const float sx = static_cast<float>(texW) / dst.w, sy = static_cast<float>(texH) / dst.h;
  const int x0 = std::clamp(static_cast<int>(std::floor((local.x - reach) * sx)), 0, texW);
  const int x1 = std::clamp(static_cast<int>(std::ceil((local.x + reach) * sx)), 0, texW);
  const int y0 = std::clamp(static_cast<int>(std::floor((local.y - reach) * sy)), 0, texH);
  const int y1 = std::clamp(static_cast<int>(std::ceil((local.y + reach) * sy)), 0, texH);
  if (x1 <= x0 || y1 <= y0) return;
  SDL_Rect src{x0, y0, x1 - x0, y1 - y0};
  SDL_FRect part{dst.x + static_cast<float>(x0) / sx, dst.y + static_cast<float>(y0) / sy,
                 static_cast<float>(src.w) / sx, static_cast<float>(src.h) / sy};
  // Every piece turns about the same anchor point so the block stays together.
  SDL_FPoint p{pivot.x - part.x, pivot.y - part.y};
  SDL_RenderCopyExF(r, texture, &src, &part, angle, &p, SDL_FLIP_NONE);
}

}  // namespace

bool TextLayout::IsValid() const { return block_ && block_->IsAlive(); }

glm::vec2 TextLayout::Size() const { return IsValid() ? glm::vec2(block_->width, block_->height) : glm::vec2(0); }

glm::vec2 Painter::MeasureText(std::string_view text, const Font& font) {
  FontScale fs = ScaleFor(font.pixelSize);
  auto laid = Lay(s_.fonts.get(), text, font, fs.px);
  return laid ? BlockSize(*laid, fs) : glm::vec2(0, 0);
}

void Painter::DrawText(std::string_view text, const Font& font, glm::vec2 position, Color color, TextAnchor anchor,
                       float angle) {
  FontScale fs = ScaleFor(font.pixelSize);
  SDL_Color c = ToSdl(color);
  if (c.a == 0) return;
  auto laid = Lay(s_.fonts.get(), text, font, fs.px);
  if (!laid) return;
  glm::vec2 block = BlockSize(*laid, fs);
  float ax = AnchorX(anchor), ay = AnchorY(anchor);
  glm::vec2 origin = position - glm::vec2(ax * block.x, ay * block.y);
  float lineStep = static_cast<float>(TTF_FontLineSkip(laid->main)) * fs.scale;
  for (size_t i = 0; i < laid->lines.size(); ++i) {
    const auto& l = laid->lines[i];
    if (l.text.empty()) continue;
    const auto& line = s_.fonts->Render(l.font, l.text);
    if (!line.texture) continue;
    float w = static_cast<float>(line.w) * fs.scale, h = static_cast<float>(line.h) * fs.scale;
    SDL_FRect dst{origin.x + ax * (block.x - w), origin.y + static_cast<float>(i) * lineStep, w, h};
    SDL_SetTextureColorMod(line.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(line.texture, c.a);
    CopyLine(s_.renderer, line.texture, line.w, line.h, dst, position, angle, s_.width, s_.height);
  }
}

TextLayout Painter::LayoutText(std::string_view text, const Font& font) {
  TextLayout layout;
  FontScale fs = ScaleFor(font.pixelSize);
  auto laid = Lay(s_.fonts.get(), text, font, fs.px);
  if (!laid) return layout;
  auto block = std::make_shared<detail::TextBlock>();
  block->owner = s_.fonts->LifeToken();
  block->renderer = s_.renderer;
  block->scale = fs.scale;
  block->lineStep = static_cast<float>(TTF_FontLineSkip(laid->main)) * fs.scale;
  block->lineHeight = static_cast<float>(TTF_FontHeight(laid->main)) * fs.scale;
  glm::vec2 size = BlockSize(*laid, fs);
  block->width = size.x;
  block->height = size.y;
  block->lines.reserve(laid->lines.size());
  for (auto& l : laid->lines) block->lines.push_back({std::string(l.text), l.font, l.w, nullptr, 0, 0, false});
  layout.block_ = std::move(block);
  return layout;
}

void Painter::DrawText(const TextLayout& layout, glm::vec2 position, Color color, TextAnchor anchor, float angle) {
  if (!layout.IsValid()) return;
  SDL_Color c = ToSdl(color);
  if (c.a == 0) return;
  detail::TextBlock& b = *layout.block_;
  float ax = AnchorX(anchor), ay = AnchorY(anchor);
  glm::vec2 origin = position - glm::vec2(ax * b.width, ay * b.height);
  for (size_t i = 0; i < b.lines.size(); ++i) {
    auto& line = b.lines[i];
    if (line.text.empty()) continue;
    // Placed by its measured size first, so lines off the output are never rendered at all.
    const float w = static_cast<float>(line.w) * b.scale, y = origin.y + static_cast<float>(i) * b.lineStep;
    if (!Reaches({origin.x + ax * (b.width - w), y, w, b.lineHeight}, position, angle, s_.width, s_.height)) continue;
    SDL_Texture* texture = b.Texture(line);
    if (!texture) continue;
    const float tw = static_cast<float>(line.textureW) * b.scale, th = static_cast<float>(line.textureH) * b.scale;
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    CopyLine(s_.renderer, texture, line.textureW, line.textureH, {origin.x + ax * (b.width - tw), y, tw, th}, position,
             angle, s_.width, s_.height);
  }
}

}  // namespace engine
