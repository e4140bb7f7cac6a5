// DesktopVibrator over SDL's haptic API.
#include "platform/device/desktop_vibrator.h"

#include <SDL.h>

#include "engine/core/log.h"

namespace platform {

DesktopVibrator::~DesktopVibrator() {
  if (haptic_) SDL_HapticClose(static_cast<SDL_Haptic*>(haptic_));
  if (started_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void DesktopVibrator::Open() {
  // Looked for once: a desktop without a haptic device is the normal case, not an error.
  tried_ = true;
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return;
  started_ = true;
  if (SDL_NumHaptics() < 1) return;
  SDL_Haptic* h = SDL_HapticOpen(0);
  if (!h) return;
  if (SDL_HapticRumbleSupported(h) != SDL_TRUE || SDL_HapticRumbleInit(h) != 0) {
    SDL_HapticClose(h);
    return;
  }
  haptic_ = h;
  engine::Log::Info(std::string("Vibration through the haptic device '") + SDL_HapticName(0) + "'");
}

void DesktopVibrator::Play(int milliseconds) {
  if (!tried_) Open();
  if (!haptic_) return;
  if (SDL_HapticRumblePlay(static_cast<SDL_Haptic*>(haptic_), 1.0f, static_cast<Uint32>(milliseconds)) != 0)
    engine::Log::Warning(std::string("Vibration failed: ") + SDL_GetError());
}

}  // namespace platform
