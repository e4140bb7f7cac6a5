// The framework's calls into the phone's native side: version, clipboard, social posting links.
#pragma once

#include <string>

namespace KQ {

/// Static calls over the installed device services (platform::DeviceServices). Main thread only.
class PluginManager {
 public:
  PluginManager() = delete;

  static constexpr const char* kTwitterTweetUrl = "https://twitter.com/intent/tweet?text=";
  static constexpr const char* kLineTextUrl = "https://line.me/R/msg/text/?";

  /// The application's version name (the project version the program was built as).
  static std::string GetBundleVersion();
  /// Puts `text` on the clipboard.
  static void SetClipBoard(const std::string& text);
  /// Opens the tweet intent with `text`, URL-escaped; `path` is not used.
  static void PostToTwitter(const std::string& text, const std::string& path);
  /// Opens LINE's text-message link with the URL-escaped `text` as the whole query.
  static void PostTextToLine(const std::string& text);
  /// Does nothing: posting a picture to LINE has no link form.
  static void PostImageToLine(const std::string& path);
};

}  // namespace KQ
