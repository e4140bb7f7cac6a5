// The ad layer's state that other services watch: whether a full-screen ad is on screen.
#pragma once

#include "framework/core/singleton_class.h"

namespace Vorn {

/// Plain singleton made on first use. So far it holds the two showing flags of the full-screen
/// formats; the ad layer's show, close and failure events set them. Main thread only.
class AdNetworkManager : public KQ::SingletonClass<AdNetworkManager> {
 public:
  /// A rewarded video has been started and has not closed or failed.
  bool IsRewardShowing() const { return isRewardShowing_; }
  /// An interstitial has been started and has not closed or failed.
  bool IsInterstitialShowing() const { return isInterstitialShowing_; }
  /// A rewarded video or an interstitial covers the screen.
  bool IsFullScreenAdShowing() const { return IsRewardShowing() || IsInterstitialShowing(); }

  /// Written by the show request and by the closed or failed event of that format; a sandbox or
  /// test that has no ad SDK stands in for those events through these.
  void SetRewardShowing(bool showing) { isRewardShowing_ = showing; }
  void SetInterstitialShowing(bool showing) { isInterstitialShowing_ = showing; }

 private:
  friend class KQ::SingletonClass<AdNetworkManager>;
  AdNetworkManager();

  bool isRewardShowing_ = false;
  bool isInterstitialShowing_ = false;
};

}  // namespace Vorn
