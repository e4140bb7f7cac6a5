// StageSolution: reading the recorded ropes.
#include "game/stage/stage_solution.h"

#include "engine/core/field_reader.h"

namespace Vorn {

void StageSolution::ReadFields(engine::FieldReader& reader) {
  for (engine::FieldReader& rope : reader.Rows("ropes", {"from", "to"})) {
    const std::string from = rope.String("from"), to = rope.String("to");
    if (from.empty() || to.empty())
      rope.Fail("ropes", "each rope is a pair of pin names");
    else
      ropes_.emplace_back(from, to);
  }
}

}  // namespace Vorn
