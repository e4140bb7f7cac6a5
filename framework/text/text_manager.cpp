// TextManager: the table in use and its checked lookups.
#include "framework/text/text_manager.h"

#include "engine/core/engine_reset.h"
#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "framework/debug/kq_debug.h"
#include "framework/text/text_config.h"

namespace KQ::Text {
namespace {

std::shared_ptr<KQ::Text::TextList>& InUse() {
  static std::shared_ptr<KQ::Text::TextList> list;
  return list;
}

[[maybe_unused]] const bool kResetRegistered =
    (engine::EngineReset::Register("KQ.Text.TextManager", [] { InUse() = nullptr; }), true);

const std::string* TextAt(const KQ::Text::TextList& list, long long position) {
  const auto& texts = list.Texts();
  if (position < 0 || position >= static_cast<long long>(texts.size())) {
    throw engine::IndexOutOfRangeError("Text position " + std::to_string(position) + " is outside the table of " +
                                           std::to_string(texts.size()) + " texts",
                                       "index");
  }
  return &texts[static_cast<size_t>(position)];
}

std::shared_ptr<KQ::Text::TextList> TableOrReport() {
  auto list = TextManager::TextList();
  if (!list) KQDebug::LogError(std::string(TextManager::kNoTableMessage));
  return list;
}

}  // namespace

std::shared_ptr<KQ::Text::TextList> TextManager::TextList() {
  if (!InUse()) {
    if (const auto config = TextConfig::Instance()) InUse() = config->LocalTextList();
  }
  return InUse();
}

void TextManager::SetTextData(std::shared_ptr<KQ::Text::TextList> list) { InUse() = std::move(list); }

std::string TextManager::GetAt(long long position) {
  const auto list = TableOrReport();
  if (!list) return {};
  return *TextAt(*list, position);
}

std::string TextManager::Get(const std::string& textName) {
  const auto list = TableOrReport();
  if (!list) return {};
  long long position = 0;
  bool found = false;
  for (const TextData& entry : list->Indexer()) {
    if (entry.name == textName) {
      position = entry.index;
      found = true;
      break;
    }
  }
  if (!found) engine::Log::Warning("Text name '" + textName + "' is not in the text table; the first text is used");
  return *TextAt(*list, position);
}

}  // namespace KQ::Text
