// The editor's play run: the main game plays the edited stage while this records the ropes laid,
// notices the result and offers the way back to the editor.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/rx/disposable.h"
#include "game/editor/stage_item.h"

namespace Vorn {

class MainGameScene;
class StageManager;

/// On an object kept across scene loads while StageEditorSession plays a stage. Each frame before
/// the run starts it reads the stage manager's fixed ropes as pin names (laying order, from the
/// pin dragged from to the pin dropped on), stops reading when the run starts, marks the session
/// won on a success, and takes the result screen's buttons over: next, skip and retry save no
/// progress and end the play, back to the editor (which offers a won run's ropes). F5 or P goes
/// back too. Draws a small GUI bar, and at each rope a bar of its load against the tension that
/// tears it (RopeLoadsOf) with the highest load of the run in brackets. Main thread only.
class StagePlaySession final : public engine::Component {
 public:
  std::string TypeName() const override { return "Vorn.StagePlaySession"; }

  /// The fixed ropes of a stage manager as pin names; ropes naming a pin it does not have are left out.
  static std::vector<SolutionRope> RopesOf(const StageManager& manager);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Tick();
  void TakeOverResultButtons(MainGameScene& scene);
  void Draw();
  /// Each rope's load against the tension that tears it, as a bar and numbers at the rope.
  void DrawRopeLoads();

  engine::rx::Disposable update_;
  engine::rx::Disposable pass_;
  bool decided_ = false;
  engine::Ref<MainGameScene> takenOver_;
  std::vector<float> peaks_;  // per rope of RopeLoadsOf: the highest load of this run
};

}  // namespace Vorn
