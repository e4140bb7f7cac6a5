// Registration of the animation module's component types with the component registry.
#pragma once

namespace engine {

/// Registers Animator by that name so scene and template files can create it. Call once at
/// start-up (again is harmless). Main thread only.
void RegisterAnimComponents();

}  // namespace engine
