// The saved stage format and file helpers.
#include "game/editor/detail/stage_json.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include "engine/core/file_io.h"

namespace Vorn::editor_detail {

std::string FormatJson(const Json& value) {
  // One space per level is what the stage files have always used; keep diffs small.
  return value.dump(1, ' ', false, Json::error_handler_t::replace) + "\n";
}

Json NumberJson(float value) {
  if (!std::isfinite(value)) return Json(0);
  if (value == std::trunc(value) && std::fabs(value) < 1e9f) return Json(static_cast<int64_t>(value));
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  *r.ptr = '\0';
  return Json(std::strtod(buf, nullptr));
}

const Json& Member(const Json& object, const char* key) {
  static const Json kNull;
  if (!object.is_object()) return kNull;
  auto it = object.find(key);
  return it == object.end() ? kNull : *it;
}

std::string StringAt(const Json& object, const char* key, const std::string& def) {
  const Json& m = Member(object, key);
  return m.is_string() ? m.get<std::string>() : def;
}

bool BoolAt(const Json& object, const char* key, bool def) {
  const Json& m = Member(object, key);
  return m.is_boolean() ? m.get<bool>() : def;
}

int64_t IntAt(const Json& object, const char* key, int64_t def) {
  const Json& m = Member(object, key);
  return m.is_number_integer() ? m.get<int64_t>() : def;
}

std::optional<std::string> ReadText(const std::filesystem::path& file, std::string* error) {
  engine::Result<std::string> text = engine::ReadInputFile(file);
  if (!text) {
    if (error) *error = text.ErrorText();
    return std::nullopt;
  }
  return std::move(*text);
}

bool WriteText(const std::filesystem::path& file, const std::string& text, std::string* error) {
  // The stage folder may be new (a first stage); the file itself is never written in place.
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  const engine::Result<void> written = engine::WriteFileSafely(file, text);
  if (!written) {
    if (error) *error = written.ErrorText();
    return false;
  }
  return true;
}

std::optional<Json> ParseJson(const std::string& text, std::string* error) {
  try {
    return Json::parse(text);
  } catch (const Json::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

}  // namespace Vorn::editor_detail
