// The desktop's URL opener: SDL hands the address to the desktop's default handler.
#pragma once

#include "platform/device/url_opener.h"

namespace platform {

/// Opens URLs through SDL_OpenURL (xdg-open on Linux). Main thread only.
class DesktopUrlOpener final : public UrlOpener {
 public:
  bool OpenUrl(const std::string& url) override;
};

}  // namespace platform
