// The loader's queue: requests wait for the manifest, entries start one per frame, and a failed
// transfer pauses everything until the retry handler answers.
#include "framework/assetbundle/asset_loader_base.h"

#include <algorithm>

#include "engine/bundle/download_cache.h"
#include "engine/core/async_operation.h"
#include "engine/core/engine_reset.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/rx/object_streams.h"
#include "framework/assetbundle/asset_bundle_log.h"
#include "framework/assetbundle/asset_bundle_util.h"
#include "framework/assetbundle/asset_loader.h"

namespace KQ::AssetBundle {

namespace {

// Shared by every loader, like a static event: requests made before a manifest was there.
std::vector<ManifestLoadedDelegate>& WaitingRequests() {
  // Built on first use, so a request may arrive before a loader exists. The reset hook is
  // registered once, and its lambda looks the list up when it runs, not while this function is
  // still initialising.
  static std::vector<ManifestLoadedDelegate> waiting;
  static const bool registered = [] {
    engine::EngineReset::Register("assetbundle waiting requests", [] { WaitingRequests().clear(); });
    return true;
  }();
  (void)registered;
  return waiting;
}

// Compares byte by byte, ignoring case. The size test comes first because std::equal with three
// iterators would read past the end of a shorter b. The lambda takes unsigned char because
// std::tolower is undefined for negative char values.
bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

// The error path of a request that took a reference: the first outcome only, and the reference
// goes back before the caller hears of the failure.
template <typename SelfRef>
ErrorDelegate ReleaseThenReport(SelfRef self, std::shared_ptr<bool> done, std::string assetBundleName,
                                ErrorDelegate errorEvent, const char* what) {
  return [self, done, assetBundleName, errorEvent, what](const AssetBundleException& ex) {
    if (*done) return;
    *done = true;
    // The flag is set before this call, so anything Unload or the callback sets off finds the
    // request already settled. The two false arguments give back one reference without forcing the
    // entry out.
    if (AssetLoaderBase* me = self.Get()) me->Unload(assetBundleName, false, false);
    InvokeSafely(what, errorEvent, ex);
  };
}

}  // namespace

// A failed load and an empty result both come back as null, so callers test only the pointer.
std::shared_ptr<void> ReadBundleAsset(engine::AssetBundle& bundle, const std::string& assetName, std::type_index type) {
  auto r = bundle.LoadAssetOfType(assetName, type);
  return r ? r.Value() : nullptr;
}

// "ui/icons/home" gives "home", a name without a slash comes back whole, and "ui/" gives an empty
// string because substr may start at the end.
std::string AssetLoaderBase::LastPart(const std::string& name) {
  auto slash = name.rfind('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

std::string AssetLoaderBase::Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::size_t AssetLoaderBase::WaitingRequestCount() { return WaitingRequests().size(); }

// Parked requests count as loading because they have no entry in cachedAssetList_ until Step runs
// them.
bool AssetLoaderBase::IsLoading() const {
  if (!WaitingRequests().empty()) return true;
  return std::any_of(cachedAssetList_.begin(), cachedAssetList_.end(),
                     [](const auto& e) { return !e->IsLoadCompleted(); });
}

// With a manifest present the completion runs inside this call. Otherwise the caller is stored and
// answered by FinishInitialize, whether it started the load or joined one.
void AssetLoaderBase::Initialize(std::function<void()> completedEvent, ErrorDelegate errorEvent) {
  if (assetBundleManifest_) {
    InvokeSafely("initialize completion", completedEvent);
    return;
  }
  initializeWaiters_.emplace_back(std::move(completedEvent), std::move(errorEvent));
  if (manifestLoading_) return;  // joins the load in flight
  // Set before LoadCustomManifest: if a callback ran inside that call, FinishInitialize would
  // clear the flag, and setting it afterwards would leave it stuck at true.
  manifestLoading_ = true;
  const std::string url = AssetBundleUtil::CustomManifestUrl();
  AssetBundleLog::Format("LoadManifest: {0}", url);
  auto self = GetRef<AssetLoaderBase>();
  // Release raises generation_, so a callback from before it is recognised and dropped. If 3 is
  // captured here and Release makes it 4, the late manifest is not installed.
  const int gen = generation_;
  LoadCustomManifest(
      url,
      [self, gen](std::shared_ptr<CustomAssetBundleManifest> manifest) {
        AssetLoaderBase* me = self.Get();
        if (!me || me->generation_ != gen) return;
        std::optional<AssetBundleException> ex;
        // FinishInitialize takes a null manifest as failure and then reads the exception, so a
        // null result must be given one here.
        if (!manifest) ex = AssetBundleException(ErrorType::Null);
        me->FinishInitialize(std::move(manifest), ex);
      },
      [self, gen](const AssetBundleException& ex) {
        AssetLoaderBase* me = self.Get();
        if (!me || me->generation_ != gen) return;
        me->FinishInitialize(nullptr, ex);
      });
}

void AssetLoaderBase::FinishInitialize(std::shared_ptr<CustomAssetBundleManifest> manifest,
                                       std::optional<AssetBundleException> ex) {
  // The flag and the waiter list are reset before any callback runs. A callback that calls
  // Initialize again after a failure can then start a new load, and its entry does not land in the
  // vector being walked.
  manifestLoading_ = false;
  auto waiters = std::move(initializeWaiters_);
  initializeWaiters_.clear();
  if (manifest) {
    assetBundleManifest_ = std::move(manifest);
    // Subscribed before the completions run, so a completion that releases the loader also ends
    // this subscription. In the other order the frame loop would start on a released loader.
    StartRequest();
    for (auto& w : waiters) InvokeSafely("initialize completion", w.first);
  } else {
    for (auto& w : waiters) InvokeSafely("initialize error", w.second, *ex);
  }
}

// Only queues, even when the manifest is already loaded. The delegate runs from a later Step,
// never inside the caller's own call.
void AssetLoaderBase::SetManifestLoadedDelegate(ManifestLoadedDelegate loaded) {
  WaitingRequests().push_back(std::move(loaded));
}

void AssetLoaderBase::StartRequest() {
  // A second subscription beside the old one would run Step twice per frame.
  frameSubscription_.Dispose();
  frameSubscription_ = engine::rx::UpdateAsObservable(static_cast<engine::Component&>(*this))
                           .Subscribe([this](const engine::rx::Unit&) { Step(); });
}

// One frame of work: run the parked requests, which create entries, then start at most one entry.
// Without a manifest the loop stops itself and the parked requests stay until StartRequest runs
// again.
void AssetLoaderBase::Step() {
  if (!assetBundleManifest_) {
    frameSubscription_.Dispose();
    return;
  }
  if (!WaitingRequests().empty()) {
    // Taken first: requests added while these run wait for the next frame.
    auto waiting = std::move(WaitingRequests());
    // Has to stay ahead of the loop. Clearing afterwards would throw away requests that the
    // delegates queue while they run.
    WaitingRequests().clear();
    for (auto& w : waiting) InvokeSafely("waiting request", w);
    if (!assetBundleManifest_) return;  // one of them released the loader
  }
  // Trails loadingAsset_ by one frame. DownloadProgress compares the two to tell a running
  // transfer from one that has just started or ended.
  previousAsset_ = loadingAsset_;
  // A pending failure holds the queue here until one of its answers calls ClearFailure.
  if (loadingAsset_ || exception_) return;
  // The walk goes front to back, and Request appends dependencies before the bundle that needs
  // them, so they start first. A retried entry has kept its place and is found again by the same
  // walk.
  for (const auto& e : cachedAssetList_) {
    if (e->IsLoadCompleted()) continue;
    // Callbacks reached from StartEntry may change the list, so the loop returns straight after it
    // and does not use the iterator again.
    StartEntry(e);
    return;
  }
}

void AssetLoaderBase::StartEntry(const std::shared_ptr<CachedAssetBundleData>& entry) {
  // Set before LoadBundle, so that a callback running inside that call can clear the slot without
  // being overwritten.
  loadingAsset_ = entry;
  entry->SetIsStartLoading(true);
  // Read before the transfer, which may itself put the bundle in the cache. The value only tells
  // the success log whether the bundle was there beforehand.
  const bool already = IsAlreadyDownloaded(entry->AssetBundleName(), false);
  auto self = GetRef<AssetLoaderBase>();
  const int gen = generation_;
  LoadBundle(
      entry,
      [self, gen, entry, already](engine::AssetBundleHandle bundle) {
        AssetLoaderBase* me = self.Get();
        if (!me || me->generation_ != gen || entry->IsReleased()) {
          // Nobody holds it any more: it goes at once, with its objects.
          if (engine::AssetBundle* b = bundle.Get()) b->Unload(true);
          // The slot is freed only if it still belongs to this entry in this generation. After a
          // Release it may already hold an entry of the next run, which must not be cleared.
          if (me && me->generation_ == gen && me->loadingAsset_ == entry) me->loadingAsset_ = nullptr;
          return;
        }
        AssetBundleLog::Succeeded(entry->AssetBundleName(), "", already);
        // Freed before the entry reports completion, because the waiting callbacks may release the
        // bundle or the whole loader. Nothing on the loader is touched after that.
        me->loadingAsset_ = nullptr;
        entry->LoadCompleted(std::move(bundle));
      },
      [self, gen, entry](const AssetBundleException& ex) {
        AssetLoaderBase* me = self.Get();
        if (!me || me->generation_ != gen) return;
        me->OnBundleFailed(entry, ex);
      });
}

// Reopens the queue: Step is blocked by both loadingAsset_ and exception_, so both must go.
// Clearing previousAsset_ too makes DownloadProgress read 0 instead of 1 until the next start.
void AssetLoaderBase::ClearFailure() {
  loadingAsset_ = nullptr;
  previousAsset_ = nullptr;
  exception_.reset();
}

// Pauses the queue and offers three answers: retry, critical and ignore. The handler may answer
// inside RetryHandling or much later. Until then exception_ stays set and loadingAsset_ still
// holds the failed entry.
void AssetLoaderBase::OnBundleFailed(const std::shared_ptr<CachedAssetBundleData>& entry,
                                     const AssetBundleException& ex) {
  exception_ = ex;
  AssetBundleLog::Error(ex.Message(), entry->AssetBundleName(), "");
  auto self = GetRef<AssetLoaderBase>();
  const int gen = generation_;
  // One flag shared by all three actions, so a retry also rules out a later ignore or critical.
  auto answered = std::make_shared<bool>(false);
  // Every answer acts once; a second answer (or one for a loader released since) only warns.
  auto once = [self, gen, answered, name = entry->AssetBundleName()](const char* which,
                                                                      std::function<void(AssetLoaderBase&)> act) {
    return [self, gen, answered, name, which, act = std::move(act)] {
      AssetLoaderBase* me = self.Get();
      if (*answered || !me || me->generation_ != gen) {
        engine::Log::Warning(std::string("Retry handler answered ") + which + " for " + name +
                             " after the failure was settled; ignored");
        return;
      }
      *answered = true;
      // The flag is already set at this point, so an answer given again from inside the action
      // only reaches the warning.
      act(*me);
    };
  };
  // Starts nothing itself. The entry is still in the list, and the next Step picks it up once the
  // failure is cleared.
  auto retry = once("retry", [](AssetLoaderBase& me) { me.ClearFailure(); });
  // The entry's callers hear of the error first, while the loader can still take their references
  // back. The release comes last because it drops the other entries, the manifest and the parked
  // requests too.
  auto critical = once("critical", [entry, ex](AssetLoaderBase& me) {
    entry->Error(ex);
    AssetBundleLog::Error("Error", entry->AssetBundleName(), "");
    me.ClearFailure();
    AssetLoader::Release();
  });
  // Gives up this entry only and lets the queue go on. Error runs before the forced release so
  // that callers can return their own references first.
  auto ignore = once("ignore", [entry, ex](AssetLoaderBase& me) {
    entry->Error(ex);
    AssetBundleLog::Error("Ignore", entry->AssetBundleName(), "");
    // Holders that did not give their reference back lose it here, so nothing stays counted.
    me.RemoveEntries(entry->Release(false, true));
    // Covers an entry that the forced release did not hand back. Removing one that is already gone
    // does nothing.
    me.cachedAssetList_.remove(entry);
    me.ClearFailure();
  });
  AssetLoader::RetryHandling(ex, retry, critical, ignore, entry->RetryHandlingEvent());
}

// Compares pointers, not names, so a newer entry for the same bundle is not removed by mistake.
void AssetLoaderBase::RemoveEntries(const std::vector<std::shared_ptr<CachedAssetBundleData>>& released) {
  for (const auto& r : released) cachedAssetList_.remove(r);
}

// Returns the entry for a bundle, making one if the name is new. Each call stands for one holder,
// whose reference goes back through Unload. No transfer starts here; Step does that.
std::shared_ptr<CachedAssetBundleData> AssetLoaderBase::Request(const std::string& assetBundleName,
                                                                BundleCompletedDelegate completedEvent,
                                                                ErrorDelegate errorEvent,
                                                                RetryHandlingDelegate retryHandlingEvent) {
  for (const auto& e : cachedAssetList_) {
    if (!SameName(e->AssetBundleName(), assetBundleName)) continue;
    // A copy: on a loaded bundle the completion runs inside Register and may release the entry,
    // which takes it (and the list node `e` refers to) out of the list.
    std::shared_ptr<CachedAssetBundleData> entry = e;
    // The entry keeps the retry handler it was created with; the one passed with this later
    // request is not attached.
    entry->Register(std::move(completedEvent), errorEvent);
    return entry;
  }
  // Dependencies are requested before the entry itself is appended. If A needs B and C, the list
  // becomes B, C, A. Each dependency gets a copy of errorEvent, so one failure can reach the same
  // caller several times, which is why callers guard with a done flag.
  std::vector<std::shared_ptr<CachedAssetBundleData>> dependencies;
  if (assetBundleManifest_) {
    for (const auto& d : assetBundleManifest_->GetAllDependencies(assetBundleName))
      dependencies.push_back(Request(d, [](engine::AssetBundleHandle) {}, errorEvent, retryHandlingEvent));
  }
  auto entry = std::make_shared<CachedAssetBundleData>(assetBundleName, std::move(dependencies), std::move(completedEvent),
                                                       std::move(errorEvent), std::move(retryHandlingEvent));
  cachedAssetList_.push_back(entry);
  return entry;
}

void AssetLoaderBase::LoadFile(const std::string& assetBundleName, const std::string& assetName, bool isAutoUnload,
                               std::type_index type, AnyAssetDelegate completedEvent, ErrorDelegate errorEvent,
                               RetryHandlingDelegate retryHandlingEvent) {
  auto self = GetRef<AssetLoaderBase>();
  // The error callback also waits on every dependency: the request hears one outcome only.
  auto done = std::make_shared<bool>(false);
  Request(
      assetBundleName,
      [self, done, assetBundleName, assetName, isAutoUnload, type, completedEvent,
       errorEvent](engine::AssetBundleHandle bundle) {
        if (*done) return;
        *done = true;
        // An empty handle is treated like a missing asset: both lead to the Null error below.
        std::shared_ptr<void> asset = bundle ? ReadBundleAsset(*bundle.Get(), assetName, type) : nullptr;
        if (asset) {
          InvokeSafely("load completion", completedEvent, asset);
        } else {
          InvokeSafely("load error", errorEvent, AssetBundleException(ErrorType::Null));
          AssetBundleLog::Error("Null", assetBundleName, assetName);
        }
        // The reference is held until the callback has returned. The loader is looked up again
        // here because that callback may have destroyed it.
        if (isAutoUnload)
          if (AssetLoaderBase* me = self.Get()) me->Unload(assetBundleName, false, false);
      },
      ReleaseThenReport(self, done, assetBundleName, errorEvent, "load error"),
      std::move(retryHandlingEvent));
}

// On success the bundle reference stays held for as long as the scene is open; UnloadScene gives
// it back. Only the error path returns it here.
void AssetLoaderBase::LoadSceneFile(const std::string& assetBundleName, const std::string& sceneName,
                                    engine::LoadSceneMode sceneMode, SceneDelegate completedEvent,
                                    ErrorDelegate errorEvent) {
  auto self = GetRef<AssetLoaderBase>();
  auto done = std::make_shared<bool>(false);
  Request(
      assetBundleName,
      [done, sceneName, sceneMode, completedEvent](engine::AssetBundleHandle) {
        if (*done) return;
        *done = true;
        auto op = engine::SceneManager::LoadSceneAsync(sceneName, sceneMode);
        // The scene is looked up by name when the operation ends, so the caller receives it after
        // loading and not when the load was started.
        op->OnCompleted([sceneName, completedEvent](engine::AsyncOperation&) {
          InvokeSafely("scene completion", completedEvent, engine::SceneManager::GetSceneByName(sceneName));
        });
      },
      ReleaseThenReport(self, done, assetBundleName, errorEvent, "scene error"),
      {});
}

void AssetLoaderBase::UnloadScene(const std::string& assetBundleName, const std::string& sceneName, bool isUnloadScene,
                                  std::function<void()> completedEvent) {
  if (!isUnloadScene) {
    Unload(assetBundleName, false, false);
    return;
  }
  engine::Scene* scene = engine::SceneManager::GetSceneByName(sceneName);
  engine::AsyncOperationPtr op = scene ? engine::SceneManager::UnloadSceneAsync(scene) : nullptr;
  auto self = GetRef<AssetLoaderBase>();
  // Shared by the immediate and the delayed path. The bundle reference goes back only after the
  // scene has closed, and before the caller is told.
  auto finish = [self, assetBundleName, completedEvent] {
    if (AssetLoaderBase* me = self.Get()) me->Unload(assetBundleName, false, false);
    InvokeSafely("scene unload completion", completedEvent);
  };
  // A scene that is not open gives no operation, so the reference is returned and the completion
  // runs inside this call.
  if (!op || op->IsDone())
    finish();
  else
    op->OnCompleted([finish](engine::AsyncOperation&) { finish(); });
}

// Loads through the same queue as an ordinary request but gives the reference back as soon as the
// bundle arrives. The returned entry lets the caller follow progress; it is null without a
// manifest, and errorEvent has then already run.
std::shared_ptr<CachedAssetBundleData> AssetLoaderBase::Download(const std::string& assetBundleName,
                                                                 std::function<void()> completedEvent,
                                                                 ErrorDelegate errorEvent,
                                                                 RetryHandlingDelegate retryHandlingEvent) {
  // Unlike the queued loads, this one does not wait for the manifest.
  if (!assetBundleManifest_) {
    // Without the manifest there is no dependency list to fetch first.
    AssetBundleLog::Error("Null", assetBundleName, "");
    InvokeSafely("download error", errorEvent, AssetBundleException(ErrorType::Null));
    return nullptr;
  }
  auto self = GetRef<AssetLoaderBase>();
  auto done = std::make_shared<bool>(false);
  return Request(
      assetBundleName,
      [self, done, assetBundleName, completedEvent](engine::AssetBundleHandle) {
        if (*done) return;
        *done = true;
        // Comes before the completion, so the callback already finds this download's reference
        // returned.
        if (AssetLoaderBase* me = self.Get()) me->Unload(assetBundleName, false, false);
        InvokeSafely("download completion", completedEvent);
      },
      ReleaseThenReport(self, done, assetBundleName, errorEvent, "download error"),
      std::move(retryHandlingEvent));
}

void AssetLoaderBase::LoadAssetBundle(const std::string& assetBundleName, BundleCompletedDelegate completedEvent,
                                      ErrorDelegate errorEvent, RetryHandlingDelegate retryHandlingEvent) {
  auto self = GetRef<AssetLoaderBase>();
  // The name is lowered when the request is queued. The request itself is made only once a Step
  // with a manifest runs the delegate.
  SetManifestLoadedDelegate([self, name = Lower(assetBundleName), completedEvent, errorEvent, retryHandlingEvent] {
    AssetLoaderBase* me = self.Get();
    if (!me) return;
    auto done = std::make_shared<bool>(false);
    me->Request(
        name,
        [done, completedEvent](engine::AssetBundleHandle bundle) {
          if (*done) return;
          *done = true;
          // The reference now belongs to the caller, who gives it back with Unload; only the error
          // path below returns it by itself.
          InvokeSafely("bundle completion", completedEvent, bundle);
        },
        [self, done, name, errorEvent](const AssetBundleException& ex) {
          if (*done) return;
          *done = true;
          if (AssetLoaderBase* me = self.Get()) me->Unload(name, false, false);
          InvokeSafely("bundle error", errorEvent, ex);
        },
        retryHandlingEvent);
  });
}

// While bundle A starts, loadingAsset_ is A and previousAsset_ is null, so the result is 1. From
// the next Step both are A and its real progress shows. When A finishes they differ again, giving
// 1, and an idle queue gives 0.
float AssetLoaderBase::DownloadProgress() const {
  if (loadingAsset_ != previousAsset_) return 1.0f;
  if (previousAsset_) return DownloadProgress(previousAsset_->AssetBundleName());
  return 0.0f;
}

// A name without an entry reads 0, which includes a bundle that was loaded and has since been
// released.
float AssetLoaderBase::DownloadProgress(const std::string& assetBundleName) const {
  for (const auto& e : cachedAssetList_)
    if (SameName(e->AssetBundleName(), assetBundleName)) return e->TotalProgress();
  return 0.0f;
}

// A missing manifest and an unknown bundle both give a default hash, not an error.
engine::Hash128 AssetLoaderBase::BundleHash(const std::string& assetBundleName) const {
  if (!assetBundleManifest_) return {};
  const auto* info = assetBundleManifest_->GetInfo(assetBundleName);
  return info ? info->Hash() : engine::Hash128{};
}

std::string AssetLoaderBase::GetAssetBundleUrl(const std::string& assetBundleName) const {
  return AssetBundleUtil::CacheLookupUrl(assetBundleName);
}

std::vector<std::string> AssetLoaderBase::GetDependenciesBundleName(const std::string& assetBundleName) const {
  std::vector<std::string> all;
  if (!assetBundleManifest_) return all;
  // Keeps the first position of a name and ignores repeats. With A needing B, C and D, and B
  // needing D, the nested pass adds D first and the direct pass then adds B and C, giving D, B, C.
  auto add = [&all](const std::string& n) {
    if (std::find(all.begin(), all.end(), n) == all.end()) all.push_back(n);
  };
  // GetAllDependencies is already transitive; the outer walk keeps the contract's order.
  const auto deps = assetBundleManifest_->GetAllDependencies(assetBundleName);
  for (const auto& d : deps)
    for (const auto& dd : assetBundleManifest_->GetAllDependencies(d)) add(dd);
  for (const auto& d : deps) add(d);
  return all;
}

// Answers from the download cache by URL and hash, not from the entries in memory. Without a
// manifest there is no hash to compare, so the answer is false.
bool AssetLoaderBase::IsAlreadyDownloaded(const std::string& assetBundleName, bool isDependencies) const {
  if (!assetBundleManifest_) return false;
  auto cached = [this](const std::string& name) {
    return engine::DownloadCache::Default().IsCached(GetAssetBundleUrl(name), BundleHash(name));
  };
  if (!cached(assetBundleName)) return false;
  if (!isDependencies) return true;
  for (const auto& d : GetDependenciesBundleName(assetBundleName))
    if (!cached(d)) return false;
  return true;
}

// Gives back a reference by name; a name without an entry is ignored. The loop returns after the
// first match because the removal may invalidate its iterator.
void AssetLoaderBase::Unload(const std::string& mainAssetBundle, bool isForceRelease, bool unloadFlag) {
  for (const auto& e : cachedAssetList_) {
    if (!SameName(e->AssetBundleName(), mainAssetBundle)) continue;
    auto keep = e;  // the list may drop it below
    // Release takes the two flags in the opposite order from Unload. The entries it hands back are
    // the ones to drop from the list.
    RemoveEntries(keep->Release(unloadFlag, isForceRelease));
    return;
  }
}

void AssetLoaderBase::Release() {
  // Raised first, so bundle and manifest callbacks that arrive from here on count as stale.
  ++generation_;
  // Moved out before the loop: an Unload called while entries are being released then finds an
  // empty list and cannot disturb the walk.
  auto entries = std::move(cachedAssetList_);
  cachedAssetList_.clear();
  // Forced: a bundle two holders still count would otherwise stay open with nobody to close it.
  for (const auto& e : entries) e->Release(true, true);
  ClearFailure();
  assetBundleManifest_.reset();
  manifestLoading_ = false;
  // Pending Initialize callers are dropped without either callback, and so are the parked
  // requests, which are shared by all loaders.
  initializeWaiters_.clear();
  WaitingRequests().clear();
  frameSubscription_.Dispose();
}

void AssetLoaderBase::OnDestroy() {
  // A loader that holds nothing skips Release, which would empty the shared request list.
  // Destroying an already released loader therefore leaves requests parked for its successor
  // alone.
  if (assetBundleManifest_ || !cachedAssetList_.empty()) Release();
}

// --- OptimizedAssetLoaderBase ---

void OptimizedAssetLoaderBase::LoadAny(const std::string& assetBundleName, const std::string& assetName,
                                       bool isAutoUnload, std::type_index type, AnyAssetDelegate completedEvent,
                                       ErrorDelegate errorEvent, RetryHandlingDelegate retryHandlingEvent) {
  auto self = GetRef<OptimizedAssetLoaderBase>();
  // An empty asset name falls back to the last part of the bundle name, taken before lowering.
  // "UI/Icons/Home" asks bundle "ui/icons/home" for asset "Home".
  SetManifestLoadedDelegate([self, name = Lower(assetBundleName),
                             assetName = assetName.empty() ? LastPart(assetBundleName) : assetName, isAutoUnload, type,
                             completedEvent,
                             errorEvent, retryHandlingEvent] {
    if (auto* me = self.Get()) me->LoadFile(name, assetName, isAutoUnload, type, completedEvent, errorEvent, retryHandlingEvent);
  });
}

void OptimizedAssetLoaderBase::LoadAnyMany(const std::string& assetBundleName, const std::vector<std::string>& assetNames,
                                           bool isAutoUnload, std::type_index type, AnyAssetsDelegate completedEvent,
                                           ErrorDelegate errorEvent, RetryHandlingDelegate retryHandlingEvent) {
  auto self = GetRef<OptimizedAssetLoaderBase>();
  SetManifestLoadedDelegate([self, name = Lower(assetBundleName), assetNames, isAutoUnload, type, completedEvent,
                             errorEvent, retryHandlingEvent] {
    if (auto* me = self.Get())
      me->LoadFiles(name, assetNames, isAutoUnload, type, completedEvent, errorEvent, retryHandlingEvent);
  });
}

void OptimizedAssetLoaderBase::LoadScene(const std::string& assetBundleName, const std::string& sceneName,
                                         engine::LoadSceneMode sceneMode, SceneDelegate completedEvent,
                                         ErrorDelegate errorEvent) {
  auto self = GetRef<OptimizedAssetLoaderBase>();
  // Only the bundle name is lowered; the scene name keeps its case for the later lookup.
  SetManifestLoadedDelegate([self, name = Lower(assetBundleName), sceneName, sceneMode, completedEvent, errorEvent] {
    if (auto* me = self.Get()) me->LoadSceneFile(name, sceneName, sceneMode, completedEvent, errorEvent);
  });
}

void OptimizedAssetLoaderBase::LoadFiles(const std::string& assetBundleName, const std::vector<std::string>& assetNames,
                                         bool isAutoUnload, std::type_index type, AnyAssetsDelegate completedEvent,
                                         ErrorDelegate errorEvent, RetryHandlingDelegate retryHandlingEvent) {
  auto self = GetRef<AssetLoaderBase>();
  auto done = std::make_shared<bool>(false);
  Request(
      assetBundleName,
      [self, done, assetBundleName, assetNames, isAutoUnload, type, completedEvent,
       errorEvent](engine::AssetBundleHandle bundle) {
        if (*done) return;
        *done = true;
        std::vector<std::shared_ptr<void>> all;
        bool any = false;
        for (const auto& n : assetNames) {
          // A missing asset still takes a slot as null, so element i always belongs to name i.
          all.push_back(bundle ? ReadBundleAsset(*bundle.Get(), n, type) : nullptr);
          any = any || all.back();
        }
        // One hit is enough: for names a and b with b missing, the caller receives a and null. If
        // none is found, or the name list is empty, the Null error is reported instead.
        if (any) {
          InvokeSafely("load completion", completedEvent, all);
        } else {
          InvokeSafely("load error", errorEvent, AssetBundleException(ErrorType::Null));
          AssetBundleLog::Error("Null", assetBundleName, "");
        }
        if (isAutoUnload)
          if (AssetLoaderBase* me = self.Get()) me->Unload(assetBundleName, false, false);
      },
      ReleaseThenReport(self, done, assetBundleName, errorEvent, "load error"),
      std::move(retryHandlingEvent));
}

}  // namespace KQ::AssetBundle
