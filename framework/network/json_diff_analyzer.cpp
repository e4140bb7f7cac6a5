// JsonDiffAnalyzer: key diff over the ordered object model, canonical order by ICU collation,
// line diff by dtl.
#include "framework/network/json_diff_analyzer.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <dtl/dtl.hpp>
#include <memory>
#include <utility>

#include "engine/core/errors.h"
#include "engine/data/utf16.h"

namespace KQ::Network {
namespace {

constexpr const char* kWhite = "<color=white>";
constexpr const char* kCyan = "<color=cyan>";
constexpr const char* kMagenta = "<color=magenta>";
constexpr const char* kClose = "</color>\n";

[[noreturn]] void TooDeep() {
  throw engine::ArgumentError("JSON nested deeper than " + std::to_string(JsonDiffAnalyzer::kMaxDepth) + " levels",
                              "json");
}

}  // namespace

// The parser itself is iterative; the depth check keeps our recursive walks bounded.
JsonObject JsonDiffAnalyzer::ParseObject(std::string_view text) {
  const JsonObject::parser_callback_t limit = [](int depth, JsonObject::parse_event_t, JsonObject&) {
    if (depth > static_cast<int>(JsonDiffAnalyzer::kMaxDepth)) TooDeep();
    return true;
  };
  JsonObject parsed = JsonObject::parse(text, limit);
  // Throws the library's type_error for arrays and plain values.
  (void)parsed.get_ref<const JsonObject::object_t&>();
  return parsed;
}

namespace {

std::string Indented(const JsonObject& value) {
  // Invalid UTF-8 in a string becomes U+FFFD rather than an exception halfway through a dump.
  return value.dump(2, ' ', false, JsonObject::error_handler_t::replace);
}

JsonObject DiffKeyAt(const JsonObject& left, const JsonObject& right, std::size_t depth) {
  if (depth > JsonDiffAnalyzer::kMaxDepth) TooDeep();
  JsonObject result = JsonObject::object();
  for (const auto& [name, value] : left.items()) {
    const auto other = right.find(name);
    if (other == right.end()) {
      result[name] = "-";
    } else if (value.is_object() && other->is_object()) {
      JsonObject inner = DiffKeyAt(value, *other, depth + 1);
      if (!inner.empty()) result[name] = std::move(inner);
    } else if (value.is_array() && other->is_array() && !value.empty() && !other->empty() &&
               value.front().is_object() && other->front().is_object()) {
      // Only the first elements stand for the array's shape; the rest are not compared.
      JsonObject inner = DiffKeyAt(value.front(), other->front(), depth + 2);
      if (!inner.empty()) result[name] = std::move(inner);
    }
  }
  for (const auto& [name, value] : right.items()) {
    if (!left.contains(name)) result[name] = "+";
  }
  return result;
}

bool IsPlain(const JsonObject& value) {
  return value.is_string() || value.is_number() || value.is_boolean() || value.is_null();
}

JsonObject NormalizeAt(const JsonObject& value, std::size_t depth) {
  if (depth > JsonDiffAnalyzer::kMaxDepth) TooDeep();
  if (value.is_array()) {
    JsonObject out = JsonObject::array();
    for (const JsonObject& element : value) {
      if (element.is_object() || element.is_array())
        out.push_back(NormalizeAt(element, depth + 1));
      else if (IsPlain(element))
        out.push_back(element);
    }
    return out;
  }
  if (!value.is_object()) return value;
  std::vector<std::string> names;
  names.reserve(value.size());
  for (const auto& [name, member] : value.items()) names.push_back(name);
  std::sort(names.begin(), names.end(), JsonDiffAnalyzer::KeyLess);
  JsonObject out = JsonObject::object();
  for (const std::string& name : names) {
    const JsonObject& member = value.at(name);
    if (member.is_object() || member.is_array())
      out[name] = NormalizeAt(member, depth + 1);
    else if (IsPlain(member))
      out[name] = member;
  }
  return out;
}

bool EndsWithMarker(std::string_view line, char sign) {
  if (!line.empty() && line.back() == ',') line.remove_suffix(1);
  const char marker[] = {'"', sign, '"'};
  return line.size() >= 3 && line.substr(line.size() - 3) == std::string_view(marker, 3);
}

std::vector<std::string> SplitLinesKeepingBreaks(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    const std::size_t stop = end == std::string_view::npos ? text.size() : end + 1;
    lines.emplace_back(text.substr(start, stop - start));
    start = stop;
  }
  return lines;
}

std::string_view TrimBreaks(std::string_view text) {
  while (!text.empty() && text.front() == '\n') text.remove_prefix(1);
  while (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  return text;
}

const icu::Collator* RootCollator() {
  // Collators are not shared between threads; each thread makes its own once.
  thread_local std::unique_ptr<icu::Collator> collator = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> made(icu::Collator::createInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) made.reset();
    return made;
  }();
  return collator.get();
}

}  // namespace

bool JsonDiffAnalyzer::KeyLess(const std::string& a, const std::string& b) {
  const std::u16string a16 = engine::Utf8ToUtf16(a), b16 = engine::Utf8ToUtf16(b);
  const icu::UnicodeString ua(a16.data(), static_cast<int32_t>(a16.size()));
  const icu::UnicodeString ub(b16.data(), static_cast<int32_t>(b16.size()));
  if (const icu::Collator* collator = RootCollator()) {
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult order = collator->compare(ua, ub, status);
    if (U_SUCCESS(status) && order != UCOL_EQUAL) return order == UCOL_LESS;
  }
  // Keys the collation ranks equal (or no collator at all) keep a stable order by code units.
  return ua.compare(ub) < 0;
}

JsonObject JsonDiffAnalyzer::DiffKeyText(std::string_view left, std::string_view right) {
  return DiffKey(ParseObject(left), ParseObject(right));
}

JsonObject JsonDiffAnalyzer::DiffKey(const JsonObject& left, const JsonObject& right) {
  if (!left.is_object()) throw engine::ArgumentError("expected a JSON object", "left");
  if (!right.is_object()) throw engine::ArgumentError("expected a JSON object", "right");
  return DiffKeyAt(left, right, 1);
}

std::string JsonDiffAnalyzer::ToColoredString(const JsonObject& obj) {
  std::string out;
  for (const std::string& withBreak : SplitLinesKeepingBreaks(Indented(obj))) {
    const std::string_view line = std::string_view(withBreak).substr(
        0, withBreak.size() - (!withBreak.empty() && withBreak.back() == '\n' ? 1 : 0));
    out += EndsWithMarker(line, '+') ? kMagenta : EndsWithMarker(line, '-') ? kCyan : kWhite;
    out += line;
    out += kClose;
  }
  return out;
}

JsonObject& JsonDiffAnalyzer::ExcludeEssentialParam(JsonObject& obj) {
  if (!obj.is_object()) return obj;
  const auto data = obj.find("data");
  if (data == obj.end() || !data->is_object()) return obj;
  for (const char* key : {"sessionid", "pwd", "shared_key", "url_update", "uid"}) data->erase(key);
  return obj;
}

std::string JsonDiffAnalyzer::Diff(std::string_view beforeJson, std::string_view afterJson) {
  std::string out;
  for (const LineDiff& entry : DiffLineMode(NormalizeText(beforeJson), NormalizeText(afterJson))) {
    out += entry.operation == Operation::Delete ? kCyan : entry.operation == Operation::Insert ? kMagenta : kWhite;
    out += TrimBreaks(entry.text);
    out += kClose;
  }
  return out;
}

std::vector<JsonDiffAnalyzer::LineDiff> JsonDiffAnalyzer::DiffLineMode(std::string_view text1, std::string_view text2) {
  const std::vector<std::string> a = SplitLinesKeepingBreaks(text1);
  const std::vector<std::string> b = SplitLinesKeepingBreaks(text2);
  dtl::Diff<std::string, std::vector<std::string>> diff(a, b);
  diff.compose();

  std::vector<LineDiff> out;
  // A changed run collects its deletions and insertions apart, then lists deletions first.
  std::string deleted, inserted;
  auto flushChange = [&] {
    if (!deleted.empty()) out.push_back({Operation::Delete, std::move(deleted)});
    if (!inserted.empty()) out.push_back({Operation::Insert, std::move(inserted)});
    deleted.clear();
    inserted.clear();
  };
  for (const auto& [line, info] : diff.getSes().getSequence()) {
    if (info.type == dtl::SES_DELETE) {
      deleted += line;
    } else if (info.type == dtl::SES_ADD) {
      inserted += line;
    } else {
      flushChange();
      if (!out.empty() && out.back().operation == Operation::Equal)
        out.back().text += line;
      else
        out.push_back({Operation::Equal, line});
    }
  }
  flushChange();
  return out;
}

std::string JsonDiffAnalyzer::NormalizeText(std::string_view json) { return Indented(Normalize(ParseObject(json))); }

JsonObject JsonDiffAnalyzer::Normalize(const JsonObject& value) { return NormalizeAt(value, 1); }

}  // namespace KQ::Network
