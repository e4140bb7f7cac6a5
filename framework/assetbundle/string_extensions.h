// URL and path helpers of the asset-bundle system, general enough for any caller.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace KQ::AssetBundle {

/// Pure functions; any thread.
class StringExtensions {
 public:
  /// url and path joined by one delimiter: a delimiter already at url's end or path's start is
  /// not doubled. "" when any of the three is empty.
  static std::string Combine(const std::string& url, const std::string& path, const std::string& delimiter);
  static std::string UrlCombine(const std::string& url, const std::string& path);
  /// Joined by a single backslash.
  static std::string PathCombine(const std::string& url, const std::string& path);
  /// url + ("&" when url holds "?", else "?") + key=value, unescaped. An empty key is an
  /// engine::ArgumentError ("key is null or empty"); a null value an engine::ArgumentNullError
  /// naming "value".
  static std::string AddQueryString(const std::string& url, const std::string& key,
                                    const std::optional<std::string>& value);
  /// Every pair in order, pairs with a null value skipped; url unchanged for no pairs.
  static std::string AddQueryParameter(
      const std::string& url, const std::vector<std::pair<std::string, std::optional<std::string>>>& parameters);
};

}  // namespace KQ::AssetBundle
