// Looking up the application's texts in the table in use, by enumeration value or by name.
#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "framework/text/text_list.h"

namespace KQ::Text {

/// Static; main thread only. The table in use is process-wide and forgotten by the engine reset.
class TextManager {
 public:
  static constexpr std::string_view kNoTableMessage =
      "Not found TextList. Please create TextList from KQConsoleWindow.";

  /// The table in use: when none is set, the configured one (TextConfig's LocalTextList) is
  /// taken and kept. Null when there is none.
  static std::shared_ptr<KQ::Text::TextList> TextList();
  /// Replaces the table in use; null makes the next lookup take the configured one again.
  static void SetTextData(std::shared_ptr<KQ::Text::TextList> list);

  /// The text at the position given by textType's numeric value. Throws
  /// engine::IndexOutOfRangeError when the table has no such position. Without a table: the
  /// error line kNoTableMessage in the basic debug log and "".
  template <class E>
  requires std::is_enum_v<E>
  static std::string Get(E textType) { return GetAt(static_cast<long long>(textType)); }
  /// The text at the index of the first entry named textName (case-sensitive). A name no entry
  /// has gives position 0 (the first text) and a warning naming it; throws
  /// engine::IndexOutOfRangeError when the position is outside the table. No table: as above.
  static std::string Get(const std::string& textName);

 private:
  static std::string GetAt(long long position);
};

}  // namespace KQ::Text
