// Sample scene registration.
#include "engine/samples/samples.h"

#include "engine/samples/gui_lab.h"
#include "engine/samples/rope_lab.h"
#include "engine/samples/sound_lab.h"
#include "engine/samples/ui_lab.h"

namespace engine::samples {

void RegisterSamples() {
  RegisterRopeLab();
  RegisterSoundLab();
  RegisterGuiLab();
  RegisterUiLab();
}

}  // namespace engine::samples
