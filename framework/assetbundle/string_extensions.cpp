// Joining URLs and adding query pairs exactly as callers of the bundle system expect.
#include "framework/assetbundle/string_extensions.h"

#include "engine/core/errors.h"

namespace KQ::AssetBundle {
namespace {

bool EndsWith(const std::string& s, const std::string& x) {
  return s.size() >= x.size() && s.compare(s.size() - x.size(), x.size(), x) == 0;
}
bool StartsWith(const std::string& s, const std::string& x) { return s.compare(0, x.size(), x) == 0; }

}  // namespace

std::string StringExtensions::Combine(const std::string& url, const std::string& path, const std::string& delimiter) {
  if (url.empty() || path.empty() || delimiter.empty()) return {};
  const bool ends = EndsWith(url, delimiter);
  const bool starts = StartsWith(path, delimiter);
  if (ends && starts) return url + path.substr(1);
  if (ends || starts) return url + path;
  return url + delimiter + path;
}

std::string StringExtensions::UrlCombine(const std::string& url, const std::string& path) {
  return Combine(url, path, "/");
}

std::string StringExtensions::PathCombine(const std::string& url, const std::string& path) {
  return Combine(url, path, "\\");
}

std::string StringExtensions::AddQueryString(const std::string& url, const std::string& key,
                                             const std::optional<std::string>& value) {
  if (key.empty()) throw engine::ArgumentError("key is null or empty");
  if (!value) throw engine::ArgumentNullError("value");
  return url + (url.find('?') != std::string::npos ? "&" : "?") + key + "=" + *value;
}

std::string StringExtensions::AddQueryParameter(
    const std::string& url, const std::vector<std::pair<std::string, std::optional<std::string>>>& parameters) {
  std::string out = url;
  for (const auto& [key, value] : parameters) {
    if (!value) continue;
    out += out.find('?') != std::string::npos ? "&" : "?";
    out += key + "=" + *value;
  }
  return out;
}

}  // namespace KQ::AssetBundle
