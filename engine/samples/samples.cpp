// Sample scene registration.
#include "engine/samples/samples.h"

#include "engine/samples/gui_lab.h"
#include "engine/samples/rope_lab.h"

namespace engine::samples {

void RegisterSamples() {
  RegisterRopeLab();
  RegisterGuiLab();
}

}  // namespace engine::samples
