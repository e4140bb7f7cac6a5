// Member names of the analytics SDKs' enumerations, as the SDKs send them.
#include "engine/core/enum_text.h"
#include "platform/analytics/app_analytics.h"
#include "platform/analytics/game_event_analytics.h"

namespace platform {
namespace {

constexpr auto kStatus = engine::MakeEnumText<ProgressionStatus>({
    {ProgressionStatus::Undefined, "Undefined"},
    {ProgressionStatus::Start, "Start"},
    {ProgressionStatus::Complete, "Complete"},
    {ProgressionStatus::Fail, "Fail"},
});
constexpr auto kActions = engine::MakeEnumText<AdAction>({
    {AdAction::Undefined, "Undefined"},
    {AdAction::Clicked, "Clicked"},
    {AdAction::Show, "Show"},
    {AdAction::FailedShow, "FailedShow"},
    {AdAction::RewardReceived, "RewardReceived"},
    {AdAction::Request, "Request"},
    {AdAction::Loaded, "Loaded"},
});
constexpr auto kTypes = engine::MakeEnumText<AdType>({
    {AdType::Undefined, "Undefined"},
    {AdType::Video, "Video"},
    {AdType::RewardedVideo, "RewardedVideo"},
    {AdType::Playable, "Playable"},
    {AdType::Interstitial, "Interstitial"},
    {AdType::OfferWall, "OfferWall"},
    {AdType::Banner, "Banner"},
});
constexpr auto kDependency = engine::MakeEnumText<DependencyStatus>({
    {DependencyStatus::Available, "Available"},
    {DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
    {DependencyStatus::UnavailableInvalid, "UnavailableInvalid"},
    {DependencyStatus::UnavailableMissing, "UnavailableMissing"},
    {DependencyStatus::UnavailablePermission, "UnavailablePermission"},
    {DependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
    {DependencyStatus::UnavailableUpdaterequired, "UnavailableUpdaterequired"},
    {DependencyStatus::UnavailableOther, "UnavailableOther"},
});

}  // namespace

std::string_view ToString(ProgressionStatus status) { return kStatus.Text(status); }
std::string_view ToString(AdAction action) { return kActions.Text(action); }
std::string_view ToString(AdType type) { return kTypes.Text(type); }
std::string_view ToString(DependencyStatus status) { return kDependency.Text(status); }

}  // namespace platform
