// Sends the player to the game's store page.
#pragma once

#include "framework/core/singleton_class.h"

namespace Vorn {

/// Stateless; reached through Instance(). Main thread only.
class ReviewManager : public KQ::SingletonClass<ReviewManager> {
 public:
  /// Opens Define::ANDROID_STORE_URL through the installed URL opener.
  void ShowRequestReview();

 private:
  friend class KQ::SingletonClass<ReviewManager>;
  ReviewManager() = default;
};

}  // namespace Vorn
