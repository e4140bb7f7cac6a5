// Registration of the game's component types, so scene and template files can name them.
#pragma once

namespace Vorn {

/// Registers every game component type under its full name ("Vorn.BootScene"). Run at every
/// engine boot, before scenes load (engine::Runtime::AddComponentRegistration). Main thread only.
void RegisterGameComponents();

}  // namespace Vorn
