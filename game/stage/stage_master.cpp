// StageMaster: reading the authored list.
#include "game/stage/stage_master.h"

#include "engine/core/field_reader.h"

namespace Vorn {

StageMaster StageMaster::Read(engine::FieldReader& reader, const std::string& name) {
  std::vector<Param> out;
  const nlohmann::json& v = reader.Json(name);
  if (v.is_null()) return StageMaster();
  const nlohmann::json* list = v.is_object() && v.contains("param") ? &v["param"] : nullptr;
  if (!list || !list->is_array()) {
    reader.Fail(name, "expected {\"param\": [...]}");
    return StageMaster();
  }
  for (size_t i = 0; i < list->size(); ++i) {
    const nlohmann::json& e = (*list)[i];
    const std::string where = "entry " + std::to_string(i) + ": ";
    if (!e.is_object() || !e.contains("stageNo") || !e["stageNo"].is_number_integer() || !e.contains("resourceName") ||
        !e["resourceName"].is_string()) {
      reader.Fail(name, where + "needs an integer stageNo and a string resourceName");
      continue;
    }
    const nlohmann::json& comment = e.contains("comment") ? e["comment"] : nlohmann::json("");
    const nlohmann::json& isRandom = e.contains("isRandom") ? e["isRandom"] : nlohmann::json(false);
    if (!comment.is_string() || !isRandom.is_boolean()) {
      reader.Fail(name, where + "comment must be a string and isRandom a boolean");
      continue;
    }
    const auto no = e["stageNo"].get<int64_t>();
    if (no < INT32_MIN || no > INT32_MAX) {
      reader.Fail(name, where + "stageNo is out of the 32-bit range");
      continue;
    }
    out.emplace_back(static_cast<int32_t>(no), e["resourceName"].get<std::string>(), comment.get<std::string>(),
                     isRandom.get<bool>());
  }
  return StageMaster(std::move(out));
}

}  // namespace Vorn
