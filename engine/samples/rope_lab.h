// The rope sandbox: lay ropes between pins by hand, switch tearing on, fire cubes at them.
#pragma once

namespace engine::samples {

/// The sandbox scene's name (`vorn --scene RopeLab`).
inline constexpr char kRopeLabScene[] = "RopeLab";

/// Registers the code-built scene "RopeLab" with SceneManager (again is harmless). In it a touch
/// or mouse drag from a pin lays a rope (at most 9 units), letting go over another pin ties it
/// there, elsewhere lets it hang; the buttons switch tearing on, fire cubes, drop the iron ball,
/// send a walker across and clear the scene. Main thread only.
void RegisterRopeLab();

}  // namespace engine::samples
