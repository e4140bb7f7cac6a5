// A developer's comparison of two JSON documents of the server API: which keys one side lacks,
// and a coloured line diff of the canonically ordered texts.
#pragma once

#include <concepts>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace KQ::Network {

/// The operations are about the JSON object model itself, so it is their public vocabulary:
/// objects keep their members in insertion order.
using JsonObject = nlohmann::ordered_json;

/// Text arguments (string, literal, view); a JSON value converts to text too, so the JSON
/// overloads below win only by being exact, and text must not reach them through a conversion.
template <class S>
concept JsonText = std::convertible_to<const S&, std::string_view> && !std::same_as<S, JsonObject>;

/// Static helpers; pure functions, callable from any thread. Results carry the rich-text colour
/// tags the debug viewers render ("<color=white>" ... "</color>").
class JsonDiffAnalyzer {
 public:
  /// Input nested deeper than this (objects and arrays counted) is refused with
  /// engine::ArgumentError instead of recursing towards a stack overflow.
  static constexpr std::size_t kMaxDepth = 128;

  enum class Operation { Delete, Insert, Equal };
  /// One entry of a line diff: consecutive lines with one operation, each line with its "\n"
  /// (the last line of a text may lack it).
  struct LineDiff {
    Operation operation;
    std::string text;
    bool operator==(const LineDiff&) const = default;
  };

  /// Parses both texts as JSON objects and compares their keys. Text that is not JSON throws the
  /// JSON library's parse_error; JSON that is not an object throws its type_error.
  template <JsonText L, JsonText R>
  static JsonObject DiffKey(const L& left, const R& right) {
    return DiffKeyText(left, right);
  }
  /// The keys that differ: "-" for a key only left has, "+" for one only right has, objects (and
  /// the first elements of arrays of objects) compared recursively; values are never compared.
  /// engine::ArgumentError when either is no object.
  static JsonObject DiffKey(const JsonObject& left, const JsonObject& right);
  /// The indented text of obj, each line wrapped in magenta ("+" keys), cyan ("-" keys) or white.
  static std::string ToColoredString(const JsonObject& obj);
  /// Removes the session and account keys from obj's "data" object, when it has one; returns obj.
  static JsonObject& ExcludeEssentialParam(JsonObject& obj);
  /// A coloured line diff of the canonically ordered documents: cyan for lines only before has,
  /// magenta for lines only after has, white for lines both share.
  static std::string Diff(std::string_view beforeJson, std::string_view afterJson);
  /// Line-level diff: each distinct line is one symbol; runs of one operation are merged, and a
  /// changed run lists its deletions before its insertions.
  static std::vector<LineDiff> DiffLineMode(std::string_view text1, std::string_view text2);
  /// The indented text of the canonically ordered document.
  template <JsonText S>
  static std::string Normalize(const S& json) {
    return NormalizeText(json);
  }
  /// A copy with every object's members sorted by name (root-locale collation, ties broken by
  /// UTF-16 code units); arrays keep their order; values other than objects, arrays, strings,
  /// numbers, booleans and null are dropped.
  static JsonObject Normalize(const JsonObject& value);

  /// Parses text as a JSON object, nested at most kMaxDepth deep. Throws as DiffKey does.
  static JsonObject ParseObject(std::string_view json);
  /// The canonical key order: true when a sorts before b.
  static bool KeyLess(const std::string& a, const std::string& b);

 private:
  static JsonObject DiffKeyText(std::string_view left, std::string_view right);
  static std::string NormalizeText(std::string_view json);
};

}  // namespace KQ::Network
