// The facade: the back-end by load type, observables over the callback forms, the retry handlers.
#include "framework/assetbundle/asset_loader.h"

#include <algorithm>

#include "engine/core/engine_reset.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/rx/object_streams.h"
#include "framework/assetbundle/asset_bundle_config.h"
#include "framework/assetbundle/asset_bundle_log.h"
#include "framework/assetbundle/asset_loader_from_resources.h"
#include "framework/assetbundle/asset_loader_from_streaming_assets.h"
#include "framework/assetbundle/asset_loader_from_web_request.h"

namespace KQ::AssetBundle {

namespace {

// Forwards static calls to one loader component, chosen by the configured load type, and wraps its
// callbacks as observables. Loader() makes the component when none is alive, while LiveLoader()
// only looks for one. The observables do their work on subscription, so each subscription makes
// its own request. Load requests that find no loader fail with ErrorType::Null. The shared state
// also holds the variants and the common retry handlers, which RetryHandling() uses when a call
// brings no handler of its own.
struct FacadeState {
  engine::Ref<AssetLoaderBase> loader;
  std::vector<std::string> variants;
  std::vector<AssetLoader::RetryHandler> handlers;
};

FacadeState& State() {
  static FacadeState state;
  // The reset hook is registered once, when the state is first used.
  static const bool registered = [] {
    engine::EngineReset::Register("assetbundle facade", [] { State() = FacadeState{}; });
    return true;
  }();
  (void)registered;
  return state;
}

AssetLoaderBase* LiveLoader() {
  AssetLoaderBase* l = State().loader.Get();
  // A loader whose object is already being destroyed counts as gone, so Loader() replaces it
  // instead of handing it more work.
  return l && !l->GetGameObject().IsDestroying() ? l : nullptr;
}

// Packs the error for OnError(), which takes an exception_ptr, without throwing it.
std::exception_ptr Failure(ErrorType type) { return std::make_exception_ptr(AssetBundleException(type)); }
std::exception_ptr Failure(const AssetBundleException& ex) { return std::make_exception_ptr(ex); }

// Only writes the line to both logs; the caller still has to report the failure to its own
// subscriber or error callback.
void NoLoader(const std::string& what) {
  const std::string line = "No asset loader for load type " +
                           std::to_string(static_cast<int>(AssetBundleConfig::GetLoadType())) + ": " + what + " fails";
  engine::Log::Error(line);
  AssetBundleLog::Error(line);
}

// "levels/world/Forest" gives "Forest"; a name without a slash is returned whole.
std::string SceneNameOf(const std::string& assetBundleName) {
  auto slash = assetBundleName.rfind('/');
  return slash == std::string::npos ? assetBundleName : assetBundleName.substr(slash + 1);
}

}  // namespace

AssetLoaderBase* AssetLoader::Loader() {
  // A live loader wins over the configuration, so a changed load type takes effect only after
  // Release() or once the loader is destroyed.
  if (AssetLoaderBase* live = LiveLoader()) return live;
  AssetLoaderBase* made = nullptr;
  switch (AssetBundleConfig::GetLoadType()) {
    case LoadType::ResourcesLoad: made = AssetLoaderFromResources::CreateInstance(); break;
    case LoadType::StreamingAssets: made = AssetLoaderFromStreamingAssets::CreateInstance(); break;
    case LoadType::Network: made = AssetLoaderFromWebRequest::CreateInstance(); break;
  }
  // Null is stored as well when no case matched, so the next call reads the load type again.
  State().loader = made ? made->GetRef<AssetLoaderBase>() : nullptr;
  return made;
}

bool AssetLoader::IsLoading() {
  AssetLoaderBase* l = Loader();
  return l && l->IsLoading();
}

std::optional<AssetBundleException> AssetLoader::Exception() {
  AssetLoaderBase* l = Loader();
  return l ? l->Exception() : std::nullopt;
}

const std::list<std::shared_ptr<CachedAssetBundleData>>* AssetLoader::CachedAssetList() {
  // Looking at the cache must not create a loader. The pointer leads into the loader's own data,
  // so it must not be used after the loader is gone.
  AssetLoaderBase* l = LiveLoader();
  return l ? &l->CachedAssetList() : nullptr;
}

engine::rx::Observable<engine::rx::Unit> AssetLoader::LoadCompletedAsObservable() {
  return engine::rx::Create<engine::rx::Unit>([](engine::rx::ObserverPtr<engine::rx::Unit> o) -> engine::rx::Disposable {
    AssetLoaderBase* l = Loader();
    if (!l) {
      NoLoader("LoadCompletedAsObservable");
      o->OnError(Failure(ErrorType::Null));
      return {};
    }
    // A Ref instead of the raw pointer lets the test below notice that the loader was destroyed.
    auto ref = l->GetRef<AssetLoaderBase>();
    // The state is polled on updates, so even an idle loader answers at an update and not during
    // the subscription itself.
    return engine::rx::UpdateAsObservable(static_cast<engine::Component&>(*l))
        .First([ref](const engine::rx::Unit&) { return ref && !ref->IsLoading(); })
        .Subscribe(o);
  });
}

void AssetLoader::Initialize(std::function<void()> completedEvent, ErrorDelegate errorEvent) {
  if (AssetLoaderBase* l = Loader()) {
    l->Initialize(std::move(completedEvent), std::move(errorEvent));
    return;
  }
  NoLoader("Initialize");
  // errorEvent is still intact here, because it is moved only in the branch that returns.
  InvokeSafely("initialize error", errorEvent, AssetBundleException(ErrorType::Null));
}

namespace detail {

// Type-erased core of a single load: the asset travels as shared_ptr<void>, and whoever casts it
// back must use the type that was named in the request. The stream gives one value and completes,
// or ends with the error.
engine::rx::Observable<std::shared_ptr<void>> LoadAnyAsObservable(std::string assetBundleName, std::string assetName,
                                                                  bool isAutoUnload, std::type_index type,
                                                                  RetryHandlingDelegate retry) {
  return engine::rx::Create<std::shared_ptr<void>>(
      [=](engine::rx::ObserverPtr<std::shared_ptr<void>> o) {
        // Looked up at subscription, so an observable made before a Release() works with the
        // loader that is current when it is subscribed to.
        AssetLoaderBase* l = AssetLoader::Loader();
        if (!l) {
          NoLoader("LoadAsObservable");
          o->OnError(Failure(ErrorType::Null));
          return;
        }
        l->LoadAny(
            assetBundleName, assetName, isAutoUnload, type,
            [o](std::shared_ptr<void> asset) {
              o->OnNext(asset);
              o->OnCompleted();
            },
            [o](const AssetBundleException& ex) { o->OnError(Failure(ex)); }, retry);
      });
}

// Gives all assets as one array, through a single request where the loader is an
// OptimizedAssetLoaderBase and otherwise through one load per name.
engine::rx::Observable<std::vector<std::shared_ptr<void>>> LoadManyAsObservable(std::string assetBundleName,
                                                                                std::vector<std::string> assetNames,
                                                                                bool isAutoUnload, std::type_index type,
                                                                                RetryHandlingDelegate retry) {
  using Many = std::vector<std::shared_ptr<void>>;
  return engine::rx::Create<Many>([=](engine::rx::ObserverPtr<Many> o) {
    AssetLoaderBase* l = AssetLoader::Loader();
    if (!l) {
      NoLoader("LoadAsObservable");
      o->OnError(Failure(ErrorType::Null));
      return;
    }
    if (auto* optimized = dynamic_cast<OptimizedAssetLoaderBase*>(l)) {
      optimized->LoadAnyMany(
          assetBundleName, assetNames, isAutoUnload, type,
          [o](Many all) {
            // A subscriber that throws on the array fails its own stream (the loader never sees it).
            try {
              o->OnNext(all);
            } catch (...) {
              o->OnError(std::current_exception());
              return;
            }
            o->OnCompleted();
          },
          [o](const AssetBundleException& ex) { o->OnError(Failure(ex)); }, retry);
      return;
    }
    // One load per name, gathered in name order once all have arrived.
    struct Gather {
      Many all;
      std::size_t left = 0;
      bool failed = false;
    };
    // Shared by the callbacks of all the loads, which may run after this function has returned.
    auto g = std::make_shared<Gather>();
    // Each load writes to its own slot, so the order of arrival does not matter and a name listed
    // twice gets two entries.
    g->all.resize(assetNames.size());
    // Set in full before the first request, because a callback that ran at once would otherwise
    // find 0 and wrap around. Three names arriving as 2, 0, 1 count 3, 2, 1, 0 and are sent once,
    // in name order.
    g->left = assetNames.size();
    // With no names no callback would ever run, and the stream would never end.
    if (assetNames.empty()) {
      o->OnNext({});
      o->OnCompleted();
      return;
    }
    for (std::size_t i = 0; i < assetNames.size(); ++i) {
      l->LoadAny(
          assetBundleName, assetNames[i], false, type,
          [o, g, i](std::shared_ptr<void> asset) {
            if (g->failed) return;
            g->all[i] = std::move(asset);
            if (--g->left == 0) {
              o->OnNext(g->all);
              o->OnCompleted();
            }
          },
          [o, g](const AssetBundleException& ex) {
            if (g->failed) return;
            // The first failure ends the stream. The other loads are not cancelled; their results
            // and errors are dropped by the checks on this flag.
            g->failed = true;
            o->OnError(Failure(ex));
          },
          {});
    }
  });
}

}  // namespace detail

engine::rx::Observable<engine::rx::Unit> AssetLoader::LoadSceneAsObservable(std::string assetBundleName,
                                                                             engine::LoadSceneMode sceneMode) {
  return engine::rx::Create<engine::rx::Unit>([=](engine::rx::ObserverPtr<engine::rx::Unit> o) {
    // LoadScene() reports a missing loader through the error callback, so no separate check is
    // needed here.
    LoadScene(
        assetBundleName, sceneMode,
        [o](engine::Scene*) {
          o->OnNext(engine::rx::Unit{});
          o->OnCompleted();
        },
        [o](const AssetBundleException& ex) { o->OnError(Failure(ex)); });
  });
}

engine::rx::Observable<float> AssetLoader::DownloadAsObservable(std::string assetBundleName,
                                                                RetryHandlingDelegate retryHandlingEvent) {
  return engine::rx::Create<float>([=](engine::rx::ObserverPtr<float> o) -> engine::rx::Disposable {
    AssetLoaderBase* l = Loader();
    if (!l) {
      NoLoader("DownloadAsObservable");
      o->OnError(Failure(ErrorType::Null));
      return {};
    }
    // Nothing is left to fetch, so the subscriber gets the final 1 and completion without a
    // request.
    if (l->IsAlreadyDownloaded(assetBundleName, true)) {
      o->OnNext(1.0f);
      o->OnCompleted();
      return {};
    }
    // Shared by the completion callbacks and the update polling, so that both agree on what was
    // sent and whether the stream has ended.
    struct Follow {
      std::vector<float> delivered;
      bool finished = false;
      void Deliver(const engine::rx::ObserverPtr<float>& o, float p) {
        // Each exact value goes out once: polls of 0.2, 0.2 and 0.5 followed by completion give
        // 0.2, 0.5, 1. A final 1 that polling already sent is not repeated.
        if (std::find(delivered.begin(), delivered.end(), p) != delivered.end()) return;
        delivered.push_back(p);
        o->OnNext(p);
      }
    };
    auto f = std::make_shared<Follow>();
    auto entry = l->Download(
        assetBundleName,
        [o, f] {
          if (f->finished) return;
          // Set before the subscriber's code runs, so that nothing it triggers can deliver
          // progress or finish the stream a second time.
          f->finished = true;
          f->Deliver(o, 1.0f);
          o->OnCompleted();
        },
        [o, f](const AssetBundleException& ex) {
          // Only success completes: an ignored or critical failure ends the stream with it.
          if (f->finished) return;
          f->finished = true;
          o->OnError(Failure(ex));
        },
        retryHandlingEvent);
    // The callbacks may already have run inside Download(); polling is then pointless.
    if (!entry || f->finished || entry->IsLoadCompleted()) return {};
    // The returned handle covers the polling alone; disposing it does not cancel the download
    // here.
    return engine::rx::UpdateAsObservable(static_cast<engine::Component&>(*l))
        .Subscribe([o, f, entry](const engine::rx::Unit&) {
          // A download still waiting in the queue sends no progress, and after loading the last
          // value is left to the completion callback.
          if (f->finished || !entry->IsStartLoading() || entry->IsLoadCompleted()) return;
          f->Deliver(o, entry->TotalProgress());
        });
  });
}

void AssetLoader::LoadScene(const std::string& assetBundleName, engine::LoadSceneMode sceneMode,
                            SceneDelegate completedEvent, ErrorDelegate errorEvent) {
  if (AssetLoaderBase* l = Loader()) {
    l->LoadScene(assetBundleName, SceneNameOf(assetBundleName), sceneMode, std::move(completedEvent),
                 std::move(errorEvent));
    return;
  }
  NoLoader("LoadScene");
  InvokeSafely("scene error", errorEvent, AssetBundleException(ErrorType::Null));
}

void AssetLoader::UnloadScene(const std::string& assetBundleName, bool isUnloadScene,
                              std::function<void()> completedEvent) {
  // The scene name is derived as in LoadScene(), so both calls must be given the same bundle name
  // to mean the same scene.
  if (AssetLoaderBase* l = Loader())
    l->UnloadScene(assetBundleName, SceneNameOf(assetBundleName), isUnloadScene, std::move(completedEvent));
}

void AssetLoader::UnloadAsset(const std::string& assetBundleName, bool isForceRelease, bool unloadFlag) {
  if (AssetLoaderBase* l = Loader()) l->Unload(assetBundleName, isForceRelease, unloadFlag);
}

float AssetLoader::DownloadProgress() {
  AssetLoaderBase* l = Loader();
  return l ? l->DownloadProgress() : 0.0f;
}

float AssetLoader::DownloadProgress(const std::string& assetBundleName) {
  // Asking for progress may create the loader; 0 is the answer when none can be made.
  AssetLoaderBase* l = Loader();
  return l ? l->DownloadProgress(assetBundleName) : 0.0f;
}

bool AssetLoader::IsAlreadyDownloaded(const std::string& assetBundleName, bool isDependencies) {
  AssetLoaderBase* l = Loader();
  return l && l->IsAlreadyDownloaded(assetBundleName, isDependencies);
}

// Passes a failure to the handlers, which answer through the three callbacks. A custom handler
// replaces the registered ones for this call instead of joining them.
void AssetLoader::RetryHandling(const AssetBundleException& exception, std::function<void()> retryEvent,
                                std::function<void()> errorEvent, std::function<void()> ignoreEvent,
                                const RetryHandlingDelegate& customRetryHandlingEvent) {
  // Without a way to retry there is nothing to ask, so the failure goes straight to the error
  // callback.
  if (!retryEvent) {
    InvokeSafely("error", errorEvent);
    return;
  }
  // A copy, so that a handler may add or remove handlers while the loop below runs.
  std::vector<RetryHandler> handlers;
  if (customRetryHandlingEvent)
    handlers.push_back(std::make_shared<const RetryHandlingDelegate>(customRetryHandlingEvent));
  else
    handlers = State().handlers;
  if (handlers.empty()) {
    const std::string line = "An asset bundle failed and no retry handler answers: ignored";
    engine::Log::Error(line);
    AssetBundleLog::Error(line);
    // Nobody else would answer, and the waiting queue would stand still.
    InvokeSafely("ignore", ignoreEvent);
    return;
  }
  // Watches whether any handler answered, so that one that throws instead does not stall the queue.
  auto answered = std::make_shared<bool>(false);
  // The flag is raised before the action runs, so a handler that answers and then throws still
  // counts as having answered. It is shared because an answer may come after this function has
  // returned.
  auto mark = [answered](std::function<void()> act) {
    return [answered, act = std::move(act)] {
      *answered = true;
      act();
    };
  };
  auto retry = mark(std::move(retryEvent));
  auto critical = mark(std::move(errorEvent));
  auto ignore = mark(std::move(ignoreEvent));
  for (const auto& h : handlers) {
    try {
      (*h)(exception, retry, critical, ignore);
    } catch (const std::exception& e) {
      LogCallbackFailure("retry handler", e.what());
      // ignore() raises the flag too, so when two handlers throw without answering, only the first
      // leads to an ignore.
      if (!*answered) ignore();
    } catch (...) {
      LogCallbackFailure("retry handler", "unknown exception");
      if (!*answered) ignore();
    }
  }
}

void AssetLoader::AddRetryHandlingEvent(RetryHandler handler) {
  // Null handlers are kept out because RetryHandling() dereferences each entry unchecked.
  if (handler) State().handlers.push_back(std::move(handler));
}

void AssetLoader::RemoveRetryHandlingEvent(const RetryHandler& handler) {
  auto& h = State().handlers;
  // Compares pointers, not the functions behind them, so the caller must pass the same shared
  // handler it added. One added twice needs two removals.
  if (auto it = std::find(h.begin(), h.end(), handler); it != h.end()) h.erase(it);
}

void AssetLoader::ClearRetryHandlingEvent() { State().handlers.clear(); }

// Refers to the shared state itself, so what the caller sees changes with SetVariants() and the
// engine reset.
const std::vector<std::string>& AssetLoader::Variants() { return State().variants; }
void AssetLoader::SetVariants(std::vector<std::string> variants) { State().variants = std::move(variants); }
void AssetLoader::SetVariant(const std::string&) {}

void AssetLoader::Release() {
  AssetLoaderBase* l = LiveLoader();
  // Forgotten before Release() runs, so a call back into the facade from there does not find the
  // loader being released. Handlers and variants stay.
  State().loader = nullptr;
  if (l) l->Release();
}

}  // namespace KQ::AssetBundle
