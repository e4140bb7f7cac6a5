// TextConfig: the asset read on every use.
#include "framework/text/text_config.h"

#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace KQ::Text {

std::shared_ptr<const TextConfig> TextConfig::Instance() {
  const std::string name(ConfigName);
  const auto json = engine::Resources::LoadJson(name);
  if (!json) return nullptr;
  if (!json->is_object()) {
    engine::Log::Error("Configuration asset '" + name + "' is not a JSON object");
    return nullptr;
  }
  const nlohmann::json members = *json;
  ConfigFields fields(members, name, engine::FieldPolicy::UseDefault);
  auto config = std::make_shared<TextConfig>();
  config->Read(fields);
  fields.ReportUnread();
  return config;
}

void TextConfig::Read(ConfigFields& fields) {
  const std::string table = fields.String("localTextList");
  if (!table.empty()) {
    localTextList_ = TextList::Load(table);
    if (!localTextList_) fields.Fail("localTextList", "no text table named '" + table + "'");
  }
  mainExcelName_ = fields.String("mainExcelName");
  excelPath_ = fields.String("excelPath");
  language_ = fields.String("language");
}

}  // namespace KQ::Text
