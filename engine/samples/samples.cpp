// Sample scene registration.
#include "engine/samples/samples.h"

#include "engine/samples/rope_lab.h"
#include "engine/samples/sound_lab.h"

namespace engine::samples {

void RegisterSamples() {
  RegisterRopeLab();
  RegisterSoundLab();
}

}  // namespace engine::samples
