// StageSolution: reading the recorded ropes.
#include "game/stage/stage_solution.h"

#include "engine/core/field_reader.h"

namespace Vorn {

void StageSolution::ReadFields(engine::FieldReader& reader) {
  const nlohmann::json& v = reader.Json("ropes");
  if (v.is_null()) return;
  if (!v.is_array()) {
    reader.Fail("ropes", "expected [[\"PinA\", \"PinB\"], ...]");
    return;
  }
  for (const auto& e : v) {
    if (!e.is_array() || e.size() != 2 || !e[0].is_string() || !e[1].is_string()) {
      reader.Fail("ropes", "each rope is a pair of pin names");
      continue;
    }
    ropes_.emplace_back(e[0].get<std::string>(), e[1].get<std::string>());
  }
}

}  // namespace Vorn
