// A bundle fetched by URL and content hash: from the download cache when it is there, else over
// HTTP, kept in the cache and opened.
#pragma once

#include <memory>
#include <string>

#include "engine/bundle/asset_bundle.h"
#include "engine/data/hash128.h"

namespace engine {

class DownloadCache;
class HttpTransfer;

/// One fetch. It never finishes inside Get: a cached bundle opens on the next frame, a download
/// once its transfer is done. An all-zero hash downloads every time and caches nothing. Poll it
/// (IsDone, DownloadProgress) once a frame, as the HTTP client's transfers are. Main thread only.
class BundleRequest {
 public:
  /// Starts the fetch. cache: the download cache to use (DownloadCache::Default() when null); it
  /// must outlive the request.
  static std::shared_ptr<BundleRequest> Get(std::string url, const Hash128& hash, DownloadCache* cache = nullptr,
                                            const BundleLimits& limits = {});
  ~BundleRequest();
  BundleRequest(const BundleRequest&) = delete;
  BundleRequest& operator=(const BundleRequest&) = delete;

  bool IsDone();
  /// 0..1 of the transfer (0 while its length is unknown); 1 once done.
  float DownloadProgress();
  /// No whole answer came (connect, reset, time-out, abort).
  bool IsNetworkError();
  /// An answer with a status outside 2xx.
  bool IsHttpError();
  /// The answer's status; 0 without one (a network error, or served from the cache).
  int ResponseCode();
  /// Why it failed ("" while running or on success).
  const std::string& Error();
  /// Served from the download cache without a transfer.
  bool IsFromCache() const { return fromCache_; }
  /// The opened bundle once done; null on any failure (an answer that is no bundle included).
  AssetBundleHandle Bundle();
  /// Stops a running transfer: the request is done as a network error. Nothing once done.
  void Abort();

 private:
  BundleRequest() = default;
  void Update();
  void StartTransfer();
  void Fail(std::string error);

  std::string url_;
  Hash128 hash_;
  DownloadCache* cache_ = nullptr;
  BundleLimits limits_;
  long long startFrame_ = 0;
  bool fromCache_ = false;
  bool done_ = false;
  bool networkError_ = false;
  bool httpError_ = false;
  int status_ = 0;
  std::string error_;
  AssetBundleHandle bundle_;
  std::shared_ptr<HttpTransfer> transfer_;
};

}  // namespace engine
