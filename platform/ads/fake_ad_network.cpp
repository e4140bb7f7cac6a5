// FakeAdNetwork: the call record.
#include "platform/ads/fake_ad_network.h"

#include <algorithm>

namespace platform {

void FakeAdNetwork::SetClientSideCallbacks(bool enabled) {
  calls_.push_back(std::string("SetClientSideCallbacks:") + (enabled ? "true" : "false"));
}
void FakeAdNetwork::Init(const std::string& appKey) { calls_.push_back("Init:" + appKey); }
void FakeAdNetwork::ShouldTrackNetworkState(bool enabled) {
  calls_.push_back(std::string("ShouldTrackNetworkState:") + (enabled ? "true" : "false"));
}
void FakeAdNetwork::ValidateIntegration() { calls_.push_back("ValidateIntegration"); }
void FakeAdNetwork::OnApplicationPause(bool isPaused) {
  calls_.push_back(std::string("OnApplicationPause:") + (isPaused ? "true" : "false"));
}
void FakeAdNetwork::ShowRewardedVideo() { calls_.push_back("ShowRewardedVideo"); }
void FakeAdNetwork::LoadInterstitial() { calls_.push_back("LoadInterstitial"); }
void FakeAdNetwork::ShowInterstitial() { calls_.push_back("ShowInterstitial"); }
void FakeAdNetwork::LoadBanner(BannerSize, BannerPosition position) {
  calls_.push_back(std::string("LoadBanner:") + (position == BannerPosition::Bottom ? "Bottom" : "Top"));
}
void FakeAdNetwork::DisplayBanner() { calls_.push_back("DisplayBanner"); }
void FakeAdNetwork::HideBanner() { calls_.push_back("HideBanner"); }
void FakeAdNetwork::DestroyBanner() { calls_.push_back("DestroyBanner"); }

int FakeAdNetwork::CountOf(const std::string& call) const {
  return static_cast<int>(std::count(calls_.begin(), calls_.end(), call));
}

}  // namespace platform
