// StageMaster: reading the authored list.
#include "game/stage/stage_master.h"

#include "engine/core/field_reader.h"

namespace Vorn {

StageMaster StageMaster::Read(engine::FieldReader& reader, const std::string& name) {
  std::vector<Param> out;
  auto master = reader.Child(name);
  if (!master) return StageMaster();
  if (master->Kind("param") != engine::FieldKind::List) {
    reader.Fail(name, "expected {\"param\": [...]}");
    return StageMaster();
  }
  for (engine::FieldReader& e : master->Children("param")) {
    const size_t before = reader.Errors().size();
    if (e.Kind("stageNo") != engine::FieldKind::Number) e.Fail("stageNo", "needs an integer stageNo");
    if (e.Kind("resourceName") != engine::FieldKind::String) e.Fail("resourceName", "needs a string resourceName");
    const int32_t no = e.Int("stageNo");
    std::string resource = e.String("resourceName");
    std::string comment = e.String("comment");
    const bool isRandom = e.Bool("isRandom");
    if (reader.Errors().size() == before) out.emplace_back(no, std::move(resource), std::move(comment), isRandom);
  }
  return StageMaster(std::move(out));
}

}  // namespace Vorn
