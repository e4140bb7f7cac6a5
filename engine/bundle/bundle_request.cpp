// BundleRequest: judged lazily, whenever it is asked, so it needs no frame hook of its own.
#include "engine/bundle/bundle_request.h"

#include <algorithm>

#include "engine/bundle/download_cache.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/net/http_client.h"

namespace engine {

// Fetches a bundle from the download cache or over HTTP and opens it, moving forward only when
// polled. Get picks the route, and the accessors below call Update first, which checks the cache
// or the transfer and records the outcome once. A cached file that turns out bad switches the
// request to a transfer. After done_ is set, the result no longer changes.
std::shared_ptr<BundleRequest> BundleRequest::Get(std::string url, const Hash128& hash, DownloadCache* cache,
                                                  const BundleLimits& limits) {
  std::shared_ptr<BundleRequest> r(new BundleRequest());
  r->url_ = std::move(url);
  r->hash_ = hash;
  r->cache_ = cache ? cache : &DownloadCache::Default();
  r->limits_ = limits;
  r->startFrame_ = Time::FrameCount();
  if (r->cache_->IsCached(r->url_, hash))
    r->fromCache_ = true;
  else
    r->StartTransfer();
  return r;
}

BundleRequest::~BundleRequest() {
  if (transfer_ && !transfer_->IsDone()) transfer_->Cancel();
}

void BundleRequest::StartTransfer() {
  fromCache_ = false;
  HttpRequest request;
  request.url = url_;
  // Clamped before the cast, so a limit above what size_t can hold on a 32-bit platform does not
  // wrap to a small number.
  request.maxResponseBytes = static_cast<std::size_t>(std::min<std::uint64_t>(limits_.maxBundleBytes, SIZE_MAX));
  transfer_ = HttpClient::Send(std::move(request));
}

void BundleRequest::Fail(std::string error) {
  done_ = true;
  error_ = std::move(error);
}

// Fail sets done_, so every return through it is final; the other early returns leave the request
// waiting for a later poll.
void BundleRequest::Update() {
  if (done_) return;
  if (fromCache_) {
    // Like a download, a cached bundle arrives on a later frame, never inside Get.
    if (Time::FrameCount() <= startFrame_) return;
    auto opened = cache_->Open(url_, hash_, limits_);
    if (opened) {
      bundle_ = opened.Value();
      done_ = true;
      return;
    }
    // Still stored: the file is sound and the bundle clashes with an open one; fetching it again
    // would clash the same way.
    if (cache_->IsCached(url_, hash_)) return Fail(opened.ErrorText());
    // The stored file went bad (Open removed it): fetch it afresh.
    Log::Warning("Cached bundle " + Clipped(url_) + " did not open (" + opened.ErrorText() + "); downloading it again");
    StartTransfer();
    return;
  }
  if (!transfer_ || !transfer_->IsDone()) return;
  const HttpResponse& response = transfer_->Response();
  // Copied before the error branches so that ResponseCode also reports the status of a failed
  // answer.
  status_ = response.status;
  if (response.IsNetworkError() || response.IsAborted()) {
    networkError_ = true;
    return Fail(response.error.empty() ? "network error" : response.error);
  }
  if (response.IsHttpError()) {
    httpError_ = true;
    return Fail(response.error.empty() ? "HTTP " + std::to_string(status_) : response.error);
  }
  if (!hash_.IsZero()) {
    // Storing comes before opening, so a failed store ends the request with no bundle opened.
    if (auto stored = cache_->Store(url_, hash_, status_, response.body); !stored)
      return Fail("Bundle " + Clipped(url_) + ": " + stored.ErrorText());
  }
  auto opened = AssetBundle::LoadFromMemory(response.body, url_, limits_);
  if (!opened) return Fail(opened.ErrorText());
  bundle_ = opened.Value();
  done_ = true;
}

bool BundleRequest::IsDone() {
  Update();
  return done_;
}

float BundleRequest::DownloadProgress() {
  Update();
  if (done_) return 1.0f;
  if (!transfer_) return 0.0f;
  return static_cast<float>(transfer_->Fraction().value_or(0.0));
}

bool BundleRequest::IsNetworkError() {
  Update();
  return networkError_;
}

bool BundleRequest::IsHttpError() {
  Update();
  return httpError_;
}

int BundleRequest::ResponseCode() {
  Update();
  return status_;
}

const std::string& BundleRequest::Error() {
  Update();
  return error_;
}

AssetBundleHandle BundleRequest::Bundle() {
  Update();
  return bundle_;
}

void BundleRequest::Abort() {
  if (done_) return;
  if (transfer_) transfer_->Cancel();
  // Without a transfer there is no aborted answer for Update to pick up, so the failure is
  // recorded here.
  if (fromCache_ || !transfer_) {
    networkError_ = true;
    Fail("aborted");
    return;
  }
  // If the cancelled transfer already reports that it is done, this records the failure at once;
  // otherwise a later poll does.
  Update();
}

}  // namespace engine
