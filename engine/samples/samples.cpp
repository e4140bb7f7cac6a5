// Sample scene registration.
#include "engine/samples/samples.h"

namespace engine::samples {

void RegisterSamples() {}

}  // namespace engine::samples
