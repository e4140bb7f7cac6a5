// GuiRenderer: Debian's SDL_Renderer back-end, or the same drawing written here for systems
// whose package leaves the back-end's source out.
#include "engine/gui/detail/gui_renderer.h"

#include <SDL.h>
#include <imgui.h>

#if VORN_IMGUI_SDLRENDERER_BACKEND
#include <imgui_impl_sdlrenderer.h>
#endif

namespace engine::detail {

#if VORN_IMGUI_SDLRENDERER_BACKEND

void GuiRendererInit(SDL_Renderer* renderer) { ImGui_ImplSDLRenderer_Init(renderer); }
void GuiRendererShutdown() { ImGui_ImplSDLRenderer_Shutdown(); }
void GuiRendererDraw(ImDrawData* data) { ImGui_ImplSDLRenderer_RenderDrawData(data); }

#else

namespace {
SDL_Renderer* gRenderer = nullptr;
}

void GuiRendererInit(SDL_Renderer* renderer) { gRenderer = renderer; }
void GuiRendererShutdown() { gRenderer = nullptr; }

void GuiRendererDraw(ImDrawData* data) {
  if (!gRenderer || !data || data->DisplaySize.x <= 0 || data->DisplaySize.y <= 0) return;
  SDL_Rect oldViewport;
  SDL_Rect oldClip;
  const bool clipped = SDL_RenderIsClipEnabled(gRenderer) == SDL_TRUE;
  SDL_RenderGetViewport(gRenderer, &oldViewport);
  SDL_RenderGetClipRect(gRenderer, &oldClip);
  SDL_RenderSetViewport(gRenderer, nullptr);
  const ImVec2 off = data->DisplayPos;
  const ImVec2 scale = data->FramebufferScale;
  const float fbW = data->DisplaySize.x * scale.x;
  const float fbH = data->DisplaySize.y * scale.y;
  for (int n = 0; n < data->CmdListsCount; ++n) {
    const ImDrawList* list = data->CmdLists[n];
    const ImDrawVert* vtx = list->VtxBuffer.Data;
    const ImDrawIdx* idx = list->IdxBuffer.Data;
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      if (cmd.UserCallback) {
        if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(list, &cmd);
        continue;
      }
      // ImGui's clip rectangle, in framebuffer pixels and inside the output.
      float x0 = (cmd.ClipRect.x - off.x) * scale.x, y0 = (cmd.ClipRect.y - off.y) * scale.y;
      float x1 = (cmd.ClipRect.z - off.x) * scale.x, y1 = (cmd.ClipRect.w - off.y) * scale.y;
      x0 = x0 < 0 ? 0 : x0;
      y0 = y0 < 0 ? 0 : y0;
      x1 = x1 > fbW ? fbW : x1;
      y1 = y1 > fbH ? fbH : y1;
      if (x1 <= x0 || y1 <= y0) continue;
      SDL_Rect clip{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
      SDL_RenderSetClipRect(gRenderer, &clip);
      const ImDrawVert* base = vtx + cmd.VtxOffset;
      // ImDrawVert is pos (2 floats), uv (2 floats), col (RGBA bytes): SDL reads them in place.
      SDL_RenderGeometryRaw(gRenderer, static_cast<SDL_Texture*>(cmd.GetTexID()),
                            reinterpret_cast<const float*>(&base->pos), sizeof(ImDrawVert),
                            reinterpret_cast<const SDL_Color*>(&base->col), sizeof(ImDrawVert),
                            reinterpret_cast<const float*>(&base->uv), sizeof(ImDrawVert),
                            list->VtxBuffer.Size - static_cast<int>(cmd.VtxOffset), idx + cmd.IdxOffset,
                            static_cast<int>(cmd.ElemCount), sizeof(ImDrawIdx));
    }
  }
  SDL_RenderSetViewport(gRenderer, &oldViewport);
  SDL_RenderSetClipRect(gRenderer, clipped ? &oldClip : nullptr);
}

#endif

}  // namespace engine::detail
