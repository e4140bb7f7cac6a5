// The entry's reference counting, callbacks and progress.
#include "framework/assetbundle/cached_asset_bundle_data.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/log.h"
#include "framework/assetbundle/asset_bundle_config.h"
#include "framework/assetbundle/asset_bundle_log.h"

namespace KQ::AssetBundle {

namespace {
// Carries a bundle entry from request to release. Callbacks wait in two lists until LoadCompleted
// or Error empties both and calls one of them; a holder that registers after loading is answered
// at once. Each holder owns one reference, and the release that brings the count to 0 also gives
// back one reference on each dependency. Nothing is locked, so all calls belong on one thread.
std::string Lower(std::string s) {
  // The unsigned char parameter matters: tolower is undefined for negative values, which a plain
  // char above 127 can be.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}
}  // namespace

// Kept outside the unnamed namespace because the InvokeSafely template in the header calls it from
// other translation units.
void LogCallbackFailure(const char* what, const char* reason) {
  const std::string line = std::string("A ") + what + " callback threw: " + reason;
  engine::Log::Error(line);
  AssetBundleLog::Error(line);
}

CachedAssetBundleData::CachedAssetBundleData(std::string assetBundleName,
                                             std::vector<std::shared_ptr<CachedAssetBundleData>> dependenciesAssets,
                                             BundleCompletedDelegate completedEvent, ErrorDelegate errorEvent,
                                             RetryHandlingDelegate retryHandlingEvent)
    : assetBundleName_(std::move(assetBundleName)),
      dependenciesAssets_(std::move(dependenciesAssets)),
      retryHandlingEvent_(std::move(retryHandlingEvent)) {
  // Empty delegates are not stored, so the event counts cover callable ones only. The first
  // requester's reference is already in the initial count of 1, without a Register call.
  if (completedEvent) completedEvent_.push_back(std::move(completedEvent));
  if (errorEvent) errorEvent_.push_back(std::move(errorEvent));
}

CachedAssetBundleData::CachedAssetBundleData(std::string assetBundleName, BundleCompletedDelegate completedEvent,
                                             ErrorDelegate errorEvent, RetryHandlingDelegate retryHandlingEvent)
    : CachedAssetBundleData(std::move(assetBundleName), {}, std::move(completedEvent), std::move(errorEvent),
                            std::move(retryHandlingEvent)) {}

float CachedAssetBundleData::TotalProgress() const {
  // The plain recursion revisits a shared dependency once per path to it (exponential on a
  // chain of diamonds); each entry's value is kept for the rest of this call instead.
  std::unordered_map<const CachedAssetBundleData*, float> memo;
  // The lambda receives itself as an argument, since it cannot name itself. A value enters the
  // memo only after its dependencies are done, so the entries must not form a cycle.
  auto total = [&memo](auto& self, const CachedAssetBundleData& e) -> float {
    if (auto it = memo.find(&e); it != memo.end()) return it->second;
    float value = 0.0f;
    // A loaded entry counts as 1 without a look at its dependencies, and one not yet started as 0,
    // however far they are.
    if (e.IsLoadCompleted()) {
      value = 1.0f;
    } else if (e.isStartLoading_) {
      float sum = e.progress_;
      for (const auto& d : e.dependenciesAssets_)
        if (d) sum += self(self, *d);
      // The entry and its dependencies weigh the same: own progress 0.5, one dependency loaded and
      // one not started give (0.5 + 1 + 0) / 3 = 0.5.
      value = std::clamp(sum / static_cast<float>(e.dependenciesAssets_.size() + 1), 0.0f, 1.0f);
    }
    memo.emplace(&e, value);
    return value;
  };
  return total(total, *this);
}

void CachedAssetBundleData::Register(BundleCompletedDelegate completedEvent, ErrorDelegate errorEvent) {
  // Counted before the callback runs, so a callback that releases straight away gives back its own
  // reference and not another holder's.
  ++referenceCount_;
  if (IsLoadCompleted()) {
    InvokeSafely("bundle completion", completedEvent, assetBundle_);
    return;
  }
  if (completedEvent) completedEvent_.push_back(std::move(completedEvent));
  if (errorEvent) errorEvent_.push_back(std::move(errorEvent));
}

void CachedAssetBundleData::LoadCompleted(engine::AssetBundleHandle bundle) {
  // Stored before any callback runs, so one that registers again is answered directly by Register
  // instead of joining a list already taken.
  assetBundle_ = std::move(bundle);
  // Taken out first: a callback may register or release this entry again.
  auto completed = std::move(completedEvent_);
  completedEvent_.clear();
  errorEvent_.clear();
  for (const auto& c : completed) InvokeSafely("bundle completion", c, assetBundle_);
}

void CachedAssetBundleData::Error(const AssetBundleException& exception) {
  // Nothing in this class sets the flag back. The reference count is untouched, so holders of a
  // failed entry still have to release it.
  isError_ = true;
  auto errors = std::move(errorEvent_);
  errorEvent_.clear();
  completedEvent_.clear();
  for (const auto& e : errors) InvokeSafely("bundle error", e, exception);
}

std::vector<std::shared_ptr<CachedAssetBundleData>> CachedAssetBundleData::Release(bool unloadFlag,
                                                                                   bool isForceRelease) {
  std::vector<std::shared_ptr<CachedAssetBundleData>> released;
  AppendRelease(unloadFlag, isForceRelease, released);
  return released;
}

void CachedAssetBundleData::AppendRelease(bool unloadFlag, bool isForceRelease,
                                          std::vector<std::shared_ptr<CachedAssetBundleData>>& out) {
  // An entry already at 0 adds nothing to the list, so a repeated release cannot unload twice or
  // push the count below 0.
  if (referenceCount_ <= 0) return;
  --referenceCount_;
  // From a count of 3, a plain release leaves 2 and stops here; a forced one goes on to 0.
  if (referenceCount_ > 0 && !isForceRelease) return;
  referenceCount_ = 0;
  // Force is not passed down: this entry holds one reference on each dependency, and other bundles
  // may hold more.
  for (const auto& d : dependenciesAssets_)
    if (d) d->AppendRelease(unloadFlag, false, out);
  completedEvent_.clear();
  errorEvent_.clear();
  // The handle is empty when the entry is released before its load finished, so there may be
  // nothing to unload.
  if (engine::AssetBundle* b = assetBundle_.Get()) b->Unload(unloadFlag);
  assetBundle_ = {};
  // Added after the recursion, so an entry holding B and C yields B, C and then itself, if those
  // reach 0 too. shared_from_this needs the entry to be owned by a shared_ptr.
  out.push_back(shared_from_this());
}

std::string CachedAssetBundleData::GetFilename(const CustomAssetBundleManifest*) const {
  std::string name = Lower(assetBundleName_);
  // With the extension .bundle, UI/Menu becomes ui/menu.bundle; without a configuration the
  // lower-case name stands alone.
  if (AssetBundleConfig::Find()) name += AssetBundleConfig::FilenameExtension();
  return name;
}

}  // namespace KQ::AssetBundle
