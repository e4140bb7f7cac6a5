// Store links and the share message of the game.
#pragma once

#include <string_view>

namespace Vorn {

/// Static strings only.
struct Define {
  Define() = delete;

  /// Store page of the game on iOS. Placeholder until the app has a store id.
  static constexpr std::string_view IOS_STORE_URL = "https://apps.apple.com/app/id0000000000";
  /// Store page of the game on Android, opened by the review request.
  static constexpr std::string_view ANDROID_STORE_URL = "https://play.google.com/store/apps/details?id=com.kq.vorn";
  /// Composite format for a post after a cleared stage: {0} the stage number, {1} and {2} free
  /// (for instance a store link and a hashtag). Nothing in the game formats it.
  static constexpr std::string_view SNS_SHARE_MESSAGE = "I cleared STAGE{0} {1} {2} #Vorn #XXX";
};

}  // namespace Vorn
