// TextList: reading a table asset through the field reader.
#include "framework/text/text_list.h"

#include "engine/core/field_reader.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace KQ::Text {

std::shared_ptr<TextList> TextList::Load(const std::string& name) {
  const auto json = engine::Resources::LoadJson(name);
  if (!json) return nullptr;
  if (!json->is_object()) {
    engine::Log::Error("Text table '" + name + "' is not a JSON object");
    return nullptr;
  }
  const nlohmann::json members = *json;
  engine::FieldReader fields(members, "text table " + name, engine::FieldPolicy::SkipObject);
  auto list = std::make_shared<TextList>();
  list->textList_ = fields.StringList("textList");
  for (engine::FieldReader& entry : fields.Children("indexer")) {
    list->indexer_.emplace_back(entry.String("name"), entry.Int("index", 0));
    entry.ReportUnread();
  }
  fields.ReportUnread();
  if (!fields.Errors().empty()) {
    for (const std::string& error : fields.Errors()) engine::Log::Error(error);
    return nullptr;
  }
  return list;
}

}  // namespace KQ::Text
