// Registration of the render module's component types with the component registry.
#pragma once

namespace engine {

/// Registers Camera, ShapeRenderer, SpriteRenderer and TextRenderer by those names, so scene and
/// template files can create them. Call once at start-up (again is harmless). Main thread only.
void RegisterRenderComponents();

}  // namespace engine
