// DesktopClipboard over SDL_SetClipboardText / SDL_GetClipboardText.
#include "platform/device/desktop_clipboard.h"

#include <SDL.h>

#include "engine/core/log.h"

namespace platform {

bool DesktopClipboard::UseSystem() {
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return true;
  if (!warned_) {
    warned_ = true;
    engine::Log::Info("Clipboard: no video subsystem, the text stays inside the program");
  }
  return false;
}

void DesktopClipboard::SetText(const std::string& text) {
  if (UseSystem() && SDL_SetClipboardText(text.c_str()) == 0) return;
  local_ = text;
}

std::string DesktopClipboard::GetText() {
  if (!UseSystem()) return local_;
  char* text = SDL_GetClipboardText();  // SDL returns an empty string, never null, on failure
  std::string out = text ? text : "";
  SDL_free(text);
  return out;
}

}  // namespace platform
