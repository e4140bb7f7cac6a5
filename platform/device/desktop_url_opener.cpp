// DesktopUrlOpener over SDL_OpenURL.
#include "platform/device/desktop_url_opener.h"

#include <SDL.h>

#include "engine/core/log.h"

namespace platform {

bool DesktopUrlOpener::OpenUrl(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) != 0) {
    engine::Log::Error("Cannot open the URL '" + url + "': " + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace platform
