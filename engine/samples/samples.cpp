// Sample scene registration.
#include "engine/samples/samples.h"

#include "engine/samples/rope_lab.h"

namespace engine::samples {

void RegisterSamples() { RegisterRopeLab(); }

}  // namespace engine::samples
