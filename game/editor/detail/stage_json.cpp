// The saved stage format and file helpers.
#include "game/editor/detail/stage_json.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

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
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot read " + file.string();
    return std::nullopt;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool WriteText(const std::filesystem::path& file, const std::string& text, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  const std::filesystem::path tmp = file.string() + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    if (!out) {
      if (error) *error = "cannot write " + file.string();
      std::filesystem::remove(tmp, ec);
      return false;
    }
  }
  std::filesystem::rename(tmp, file, ec);
  if (ec) {
    if (error) *error = "cannot write " + file.string() + ": " + ec.message();
    std::filesystem::remove(tmp, ec);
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
