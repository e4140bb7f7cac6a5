// The configuration asset "KQ.Text.Config": which text table the application uses.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/core/config_fields.h"
#include "framework/text/text_list.h"

namespace KQ::Text {

/// Asset fields: localTextList (the name of a text table asset), mainExcelName, excelPath and
/// language (the last three describe the table's source for the tool that builds it).
class TextConfig {
 public:
  static constexpr std::string_view ConfigName = "KQ.Text.Config";

  /// The asset, read afresh on every call (nothing cached, so an edited asset shows at once);
  /// null when the resource folder has none. Main thread.
  static std::shared_ptr<const TextConfig> Instance();

  /// The table named by localTextList, loaded with the asset; null when it names none.
  std::shared_ptr<TextList> LocalTextList() const { return localTextList_; }
  const std::string& MainExcelName() const { return mainExcelName_; }
  const std::string& ExcelPath() const { return excelPath_; }
  const std::string& Language() const { return language_; }

  void Read(ConfigFields& fields);

 private:
  std::shared_ptr<TextList> localTextList_;
  std::string mainExcelName_;
  std::string excelPath_;
  std::string language_;
};

}  // namespace KQ::Text
