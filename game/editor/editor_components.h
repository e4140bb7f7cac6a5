// Registration of the stage editor's component types, kept out of the game's own registration.
#pragma once

namespace Vorn {

/// Registers the editor's component types ("Vorn.StageEditorScene", "Vorn.StagePlaySession") so
/// the editor's scene file can name them. Run at engine boot beside RegisterGameComponents, in the
/// programs that open the editor. Main thread only.
void RegisterEditorComponents();

}  // namespace Vorn
