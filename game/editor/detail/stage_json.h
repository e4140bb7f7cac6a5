// The JSON side of the stage editor: the ordered object model, the saved text format and the
// small tree walks the document and the saver share.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace Vorn::editor_detail {

using Json = nlohmann::ordered_json;

/// The saved text: one-space indentation, keys in their stored order, numbers in their
/// shortest round-trip form, UTF-8 as is, a final newline. Loading and formatting again gives the
/// same bytes.
std::string FormatJson(const Json& value);

/// A float as JSON: an integer when it is whole (and small), else the double nearest to the
/// float's shortest decimal text (0.1f is written 0.1, not 0.100000001).
Json NumberJson(float value);

/// Tolerant reads of hand-written data: the member when it has the wanted type, else the default
/// (a wrong type never throws, so a damaged file cannot take the editor down).
const Json& Member(const Json& object, const char* key);
std::string StringAt(const Json& object, const char* key, const std::string& def = {});
bool BoolAt(const Json& object, const char* key, bool def);
int64_t IntAt(const Json& object, const char* key, int64_t def);

/// Reads a whole input file (a regular file under the engine's size cap); nullopt with *error on failure.
std::optional<std::string> ReadText(const std::filesystem::path& file, std::string* error);
/// Writes a file safely (engine::WriteFileSafely: exclusive temporary, no symlink followed); false
/// with *error on failure.
bool WriteText(const std::filesystem::path& file, const std::string& text, std::string* error);

/// Parses text to an ordered object model; nullopt with *error (position and reason) on failure.
std::optional<Json> ParseJson(const std::string& text, std::string* error);

}  // namespace Vorn::editor_detail
