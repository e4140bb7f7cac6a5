// Transfers of the network back-end, each followed once a frame on the loader's component.
#include "framework/assetbundle/asset_loader_from_web_request.h"

#include <ctime>

#include "engine/bundle/bundle_request.h"
#include "engine/core/content_paths.h"
#include "engine/core/engine_reset.h"
#include "engine/core/file_io.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/net/http_client.h"
#include "engine/rx/object_streams.h"
#include "framework/assetbundle/asset_bundle_config.h"
#include "framework/assetbundle/asset_bundle_log.h"
#include "framework/assetbundle/detail/frame_waits.h"
#include "framework/assetbundle/asset_bundle_util.h"
#include "framework/assetbundle/string_extensions.h"
#include "platform/device/device_services.h"

namespace KQ::AssetBundle {

namespace {

// Starts manifest and bundle transfers and follows each with a frame wait on this component, which
// polls the request and then runs one finishing step. That step ends in either the completion or
// the error callback, both called through InvokeSafely. The custom manifest comes over plain HTTP
// and has a copy on disk to fall back on; the other manifest and the bundles come through
// BundleRequest. Only bundle transfers are watched for stalls.
ErrorType NetworkErrorKind() {
  // Reachability is asked when the failure is reported, so an online device whose transfer failed
  // gets NotFound and an offline one NotConnected.
  return platform::DeviceServices::Current().reachability->IsReachable() ? ErrorType::NotFound
                                                                         : ErrorType::NotConnected;
}

// The file name is a digest of the URL, so slashes and query characters never reach the file
// system, and the same URL always leads back to the same file.
std::filesystem::path KeptManifestPath(const std::string& url) {
  const auto digest = engine::Hash128::OfText("manifest\n" + url).ToString();
  return engine::ContentPaths::PersistentData() / "BundleManifests" / (digest + ".bin");
}

// Only what decodes is kept: an error page never replaces a good manifest.
void KeepManifest(const std::string& url, const engine::Bytes& body) {
  CustomAssetBundleManifest check;
  if (!check.Load(body)) return;
  std::error_code ec;
  // The error code is not looked at here: without the directory the write below fails, and that is
  // logged as a warning. The caller still has the body, so keeping it is optional.
  std::filesystem::create_directories(KeptManifestPath(url).parent_path(), ec);
  if (auto written = engine::WriteFileAtomically(KeptManifestPath(url), body); !written)
    engine::Log::Warning("Could not keep the asset manifest: " + written.ErrorText());
}

// Gives nullopt both when no copy was kept and when it cannot be read, so the caller has one case
// to handle. The read gets the same size limit as the download.
std::optional<engine::Bytes> KeptManifest(const std::string& url) {
  std::error_code ec;
  if (!std::filesystem::exists(KeptManifestPath(url), ec)) return std::nullopt;
  auto bytes = engine::ReadRegularFile(KeptManifestPath(url), CustomAssetBundleManifest::kMaxContentBytes);
  if (!bytes) return std::nullopt;
  return engine::Bytes(bytes.Value().begin(), bytes.Value().end());
}

}  // namespace

namespace {

// The configured value the bad-time-out line was last written for: one line per value, and a
// fresh process (or the engine reset) writes it again.
float& WarnedFor() {
  // Starts at a positive number, which no rejected setting can equal, so the first bad value is
  // always reported.
  static float warnedFor = 1.0f;
  return warnedFor;
}

// The comma expression runs Register during static initialisation and then yields true; the
// constant exists only to make that call happen.
[[maybe_unused]] const bool kWarnedResetRegistered =
    (engine::EngineReset::Register("kq.assetbundle.web_request", [] { WarnedFor() = 1.0f; }), true);

}  // namespace

float AssetLoaderFromWebRequest::StallTimeOutSeconds() {
  const float configured = AssetBundleConfig::TimeOutSeconds();
  if (configured > 0.0f) return configured;
  float& warnedFor = WarnedFor();
  // With 0 configured, the first call logs and returns 30 and later calls return 30 silently; a
  // change to -1 logs once more. A good value in between does not clear the memory, so 0, 5, 0
  // logs once.
  if (warnedFor != configured) {
    warnedFor = configured;
    const std::string line = "AssetBundleConfig timeOutSeconds must be above 0 (is " + std::to_string(configured) +
                             "); using " + std::to_string(static_cast<int>(kDefaultTimeOutSeconds)) + " seconds";
    engine::Log::Error(line);
    AssetBundleLog::Error(line);
  }
  return kDefaultTimeOutSeconds;
}

// Returns at once; the callbacks and the URL are captured by value because the finishing step runs
// in a later frame.
void AssetLoaderFromWebRequest::LoadCustomManifest(
    const std::string& url, std::function<void(std::shared_ptr<CustomAssetBundleManifest>)> completedEvent,
    ErrorDelegate errorEvent) {
  engine::HttpRequest request;
  request.url = url;
  request.maxResponseBytes = CustomAssetBundleManifest::kMaxContentBytes;
  auto transfer = engine::HttpClient::Send(std::move(request));
  detail::EveryFrameUntil(
      *this, [transfer] { return transfer->IsDone(); },
      [transfer, url, completedEvent, errorEvent] {
        const engine::HttpResponse& got = transfer->Response();
        engine::Bytes body = got.body;
        // The kept copy is tried only after a network error. Any other failed transfer reports
        // NotFound, even if a copy exists.
        if (!got.IsSuccess()) {
          // Offline, the last manifest this URL gave lets the bundles already cached play.
          auto kept = got.IsNetworkError() ? KeptManifest(url) : std::nullopt;
          if (!kept) {
            InvokeSafely("manifest error", errorEvent, AssetBundleException(ErrorType::NotFound));
            return;
          }
          engine::Log::Warning("Asset server unreachable (" + got.error + "): using the manifest kept from " + url);
          body = std::move(*kept);
        } else {
          // Runs before the decode below and does its own trial decode, so a bad body leaves the
          // kept file alone and is still reported as Null further down.
          KeepManifest(url, body);
        }
        auto manifest = std::make_shared<CustomAssetBundleManifest>();
        if (auto loaded = manifest->Load(body); !loaded) {
          // Undecodable bytes are no manifest: reported as Null, like an empty answer.
          AssetBundleLog::Error("Manifest " + url + ": " + loaded.ErrorText());
          InvokeSafely("manifest error", errorEvent, AssetBundleException(ErrorType::Null));
          return;
        }
        InvokeSafely("manifest completion", completedEvent, manifest);
      });
}

// The local time to the second is added as a query, so requests made in different seconds use
// different URLs. At 09:05:07 the stamp ends in 090507; its 14 digits and the terminator fit the
// 32-byte buffer.
void AssetLoaderFromWebRequest::LoadManifest(const std::string& url, BundleCompletedDelegate completedEvent,
                                             ErrorDelegate errorEvent) {
  char stamp[32] = {};
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M%S", &local);
  auto request = engine::BundleRequest::Get(url + "?t=" + stamp, engine::Hash128{});
  detail::EveryFrameUntil(
      *this, [request] { return request->IsDone(); },
      [request, completedEvent, errorEvent] {
        // A network error is tested before the bundle is asked for, so Null is left for a transfer
        // that ended without one but yielded no bundle.
        if (request->IsNetworkError())
          InvokeSafely("manifest error", errorEvent, AssetBundleException(ErrorType::NotFound));
        else if (auto b = request->Bundle())
          InvokeSafely("manifest completion", completedEvent, b);
        else
          InvokeSafely("manifest error", errorEvent, AssetBundleException(ErrorType::Null));
      });
}

void AssetLoaderFromWebRequest::LoadBundle(const std::shared_ptr<CachedAssetBundleData>& entry,
                                           BundleCompletedDelegate completedEvent, ErrorDelegate errorEvent) {
  const std::string url = StringExtensions::UrlCombine(AssetBundleUtil::PlatformBaseUrl(), entry->GetFilename(Manifest()));
  auto request = engine::BundleRequest::Get(url, BundleHash(entry->AssetBundleName()));
  // Read once per request: a changed setting applies from the next bundle on.
  const float timeOut = StallTimeOutSeconds();
  // Held by shared_ptr so that every copy of the polling function works on the same counters.
  struct Watch {
    float progress = 0.0f;
    std::uint64_t received = 0;
    double stopTime = 0.0;
  };
  auto watch = std::make_shared<Watch>();
  detail::EveryFrameUntil(
      *this,
      [request, entry, watch, timeOut] {
        // A stall is judged on bytes: a transfer without a length moves no fraction but still
        // receives.
        const float progress = request->DownloadProgress();
        const std::uint64_t received = request->BytesReceived();
        if (progress != watch->progress || received != watch->received) {
          watch->progress = progress;
          watch->received = received;
          watch->stopTime = 0.0;
        } else {
          // Only quiet frames add up. With a limit of 30, 29 quiet seconds followed by one byte
          // put the clock back to 0.
          watch->stopTime += engine::Time::DeltaTime();
        }
        // When the wait ends, the entry keeps the progress of the last unfinished poll; the final
        // 1 comes from the entry being loaded, not from here.
        if (request->IsDone() || watch->stopTime >= timeOut) return true;
        entry->SetProgress(progress);
        return false;
      },
      [request, completedEvent, errorEvent] {
        // The wait also ends on a stall, so a request that is not done here has timed out. It is
        // aborted before the callback runs, so the old transfer is stopped before the error is
        // handled.
        if (!request->IsDone()) {
          request->Abort();
          InvokeSafely("bundle error", errorEvent, AssetBundleException(ErrorType::Timeout));
        } else if (request->IsNetworkError()) {
          InvokeSafely("bundle error", errorEvent, AssetBundleException(NetworkErrorKind()));
        } else if (auto b = request->Bundle()) {
          InvokeSafely("bundle completion", completedEvent, b);
        } else {
          // The error text goes only to the log; the caller learns no more than Null.
          if (!request->Error().empty()) AssetBundleLog::Error(request->Error());
          InvokeSafely("bundle error", errorEvent, AssetBundleException(ErrorType::Null));
        }
      });
}

void AssetLoaderFromWebRequest::Release() {
  // The base release comes first, while this component and its object still exist; destroying the
  // game object is the last step.
  OptimizedAssetLoaderBase::Release();
  ForgetInstance();
  engine::Destroy(&GetGameObject());
}

// This override replaces the inherited ones, so both are called by name; leaving one out would
// skip that base's own clean-up.
void AssetLoaderFromWebRequest::OnDestroy() {
  SingletonComponent::OnDestroy();
  OptimizedAssetLoaderBase::OnDestroy();
}

}  // namespace KQ::AssetBundle
