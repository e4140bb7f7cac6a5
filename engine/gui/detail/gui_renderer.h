// Drawing ImGui's output with SDL_Renderer: Debian's back-end when it is installed, else ours.
#pragma once

struct SDL_Renderer;
struct ImDrawData;

namespace engine::detail {

/// Binds the drawing to `renderer` (again after the renderer was replaced). The font atlas is
/// the host's texture, not the back-end's.
void GuiRendererInit(SDL_Renderer* renderer);
void GuiRendererShutdown();
/// Draws one frame's ImGui output over what the renderer holds; the viewport and clip rectangle
/// are restored afterwards.
void GuiRendererDraw(ImDrawData* data);

}  // namespace engine::detail
