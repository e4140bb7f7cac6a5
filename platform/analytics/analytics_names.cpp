// Member names of the analytics SDKs' enumerations, as the SDKs send them.
#include <array>
#include <utility>

#include "platform/analytics/app_analytics.h"
#include "platform/analytics/game_analytics.h"

namespace platform {
namespace {

template <class E, size_t N>
std::string_view NameOf(const std::array<std::pair<E, std::string_view>, N>& names, E value) {
  for (const auto& [member, text] : names)
    if (member == value) return text;
  return "";
}

constexpr std::array<std::pair<ProgressionStatus, std::string_view>, 4> kStatus{{
    {ProgressionStatus::Undefined, "Undefined"},
    {ProgressionStatus::Start, "Start"},
    {ProgressionStatus::Complete, "Complete"},
    {ProgressionStatus::Fail, "Fail"},
}};
constexpr std::array<std::pair<AdAction, std::string_view>, 7> kActions{{
    {AdAction::Undefined, "Undefined"},
    {AdAction::Clicked, "Clicked"},
    {AdAction::Show, "Show"},
    {AdAction::FailedShow, "FailedShow"},
    {AdAction::RewardReceived, "RewardReceived"},
    {AdAction::Request, "Request"},
    {AdAction::Loaded, "Loaded"},
}};
constexpr std::array<std::pair<AdType, std::string_view>, 7> kTypes{{
    {AdType::Undefined, "Undefined"},
    {AdType::Video, "Video"},
    {AdType::RewardedVideo, "RewardedVideo"},
    {AdType::Playable, "Playable"},
    {AdType::Interstitial, "Interstitial"},
    {AdType::OfferWall, "OfferWall"},
    {AdType::Banner, "Banner"},
}};
constexpr std::array<std::pair<DependencyStatus, std::string_view>, 8> kDependency{{
    {DependencyStatus::Available, "Available"},
    {DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
    {DependencyStatus::UnavailableInvalid, "UnavailableInvalid"},
    {DependencyStatus::UnavailableMissing, "UnavailableMissing"},
    {DependencyStatus::UnavailablePermission, "UnavailablePermission"},
    {DependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
    {DependencyStatus::UnavailableUpdaterequired, "UnavailableUpdaterequired"},
    {DependencyStatus::UnavailableOther, "UnavailableOther"},
}};

}  // namespace

std::string_view ToString(ProgressionStatus status) { return NameOf(kStatus, status); }
std::string_view ToString(AdAction action) { return NameOf(kActions, action); }
std::string_view ToString(AdType type) { return NameOf(kTypes, type); }
std::string_view ToString(DependencyStatus status) { return NameOf(kDependency, status); }

}  // namespace platform
