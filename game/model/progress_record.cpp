// ProgressRecord: one function pointer, set before main by its owner.
#include "game/model/progress_record.h"

#include <cassert>

namespace Vorn {
namespace {

// Constant-initialised, so an owner that installs itself during static initialisation finds it.
constinit ProgressRecord::Source gSource = nullptr;

}  // namespace

void ProgressRecord::SetSource(Source source) { gSource = source; }

UserSaveData& ProgressRecord::Live() {
  assert(gSource && "no progress record owner is linked (game/flow/game_manager.cpp)");
  return gSource();
}

}  // namespace Vorn
