// TextureLoader: cache validity, download, decode-then-store, and the in-flight list.
#include "framework/core/texture/texture_loader.h"

#include <algorithm>
#include <exception>
#include <filesystem>

#include "engine/core/content_paths.h"
#include "engine/core/engine_reset.h"
#include "engine/core/file_io.h"
#include "engine/net/http_client.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/image_bytes.h"
#include "engine/task/task.h"
#include "framework/debug/kq_debug.h"

namespace KQ {
namespace {

namespace fs = std::filesystem;
using engine::Bytes;

std::vector<std::string>& Loading() {
  static std::vector<std::string> list;
  return list;
}

std::chrono::milliseconds& TransferTimeout() {
  static std::chrono::milliseconds timeout = TextureLoader::kTransferTimeout;
  return timeout;
}

[[maybe_unused]] const bool kResetRegistered = (engine::EngineReset::Register("kq.texture_loader",
                                                                              [] {
                                                                                Loading().clear();
                                                                                TransferTimeout() =
                                                                                    TextureLoader::kTransferTimeout;
                                                                              }),
                                                true);

void Report(const TextureLoader::ErrorEvent& errorEvent, const std::string& message) {
  if (errorEvent) errorEvent(message);
}

fs::path LocalPath(const std::string& fileName) { return engine::ContentPaths::PersistentData() / fileName; }

bool IsValid(const std::string& fileName, const std::string& hash) {
  const std::string tag = engine::PreferenceStore::Instance().GetString(fileName);
  std::error_code ec;
  return !tag.empty() && tag == hash && fs::is_regular_file(fs::symlink_status(LocalPath(fileName), ec));
}

std::shared_ptr<engine::Sprite> WholeSprite(std::shared_ptr<engine::Texture2D> texture) {
  const engine::RectF rect{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
  return engine::Sprite::Create(std::move(texture), rect, {0.5f, 0.5f});
}

// Drops an entry whose file no longer decodes: tag first, then the file.
void Drop(const std::string& fileName) {
  engine::PreferenceStore::Instance().DeleteKey(fileName);
  (void)engine::PreferenceStore::Instance().Flush();  // logged there; retried at the next flush
  std::error_code ec;
  fs::remove(LocalPath(fileName), ec);
}

// Tag cleared (durably) before the file changes and set only after it is in place.
engine::Result<void> Store(const std::string& fileName, const std::string& hash, const Bytes& bytes) {
  engine::PreferenceStore& prefs = engine::PreferenceStore::Instance();
  prefs.DeleteKey(fileName);
  if (auto flushed = prefs.FlushQuietly(); !flushed)
    return engine::Error{"cannot clear the cache tag: " + flushed.ErrorText()};
  if (auto written = engine::WriteFileAtomically(LocalPath(fileName), bytes); !written) return written;
  prefs.SetString(fileName, hash);
  if (auto flushed = prefs.FlushQuietly(); !flushed)
    return engine::Error{"cannot save the cache tag: " + flushed.ErrorText()};
  return engine::Ok();
}

// Downloads url; `done` gets the bytes of a 2xx answer, errorEvent everything else. The URL is in
// the loading list from the start until after the callbacks.
engine::task::Task<void> Download(std::string url, std::function<void(Bytes)> done,
                                  TextureLoader::ErrorEvent errorEvent) {
  Loading().push_back(url);
  engine::HttpRequest request;
  request.url = url;
  request.totalTimeout = TransferTimeout();
  request.stallTimeout = TextureLoader::kStallTimeout;
  request.maxResponseBytes = TextureLoader::kMaxBytes;
  std::exception_ptr failure;
  try {
    engine::HttpResponse response = co_await engine::HttpClient::Fetch(std::move(request));
    if (!response.IsSuccess())
      Report(errorEvent, response.IsHttpError() ? "HTTP " + std::to_string(response.status) : response.error);
    else
      done(std::move(response.body));
  } catch (const engine::task::OperationCanceled&) {
    // The engine reset ended it: nobody is left to tell.
  } catch (...) {
    failure = std::current_exception();
  }
  auto& list = Loading();
  if (auto it = std::find(list.begin(), list.end(), url); it != list.end()) list.erase(it);
  if (failure) std::rethrow_exception(failure);
}

std::string CheckName(const std::string& fileName) {
  if (auto checked = engine::ContentPaths::CheckName(fileName); !checked)
    return "bad cache file name \"" + fileName + "\": " + checked.ErrorText();
  return {};
}

// The shared body of the cached forms: texture wanted (withTexture) or only the entry filled.
void LoadCached(const std::string& filePath, const std::string& fileName, const std::string& hash, bool withTexture,
                bool returnWhenValid, TextureLoader::TextureEvent completeEvent, TextureLoader::ErrorEvent errorEvent) {
  if (std::string bad = CheckName(fileName); !bad.empty()) return Report(errorEvent, bad);
  if (IsValid(fileName, hash)) {
    try {
      auto bytes = engine::ReadRegularFile(LocalPath(fileName), TextureLoader::kMaxBytes);
      if (!bytes) return Report(errorEvent, bytes.ErrorText());
      if (auto texture = TextureLoader::GetTexture(*bytes)) {
        if (returnWhenValid) return;
        if (completeEvent) completeEvent(*texture);
        KQDebug::LogFormat("Read: {0}", LocalPath(fileName).string());
        return;
      }
      Drop(fileName);  // no longer decodes: fetched again below
    } catch (const std::exception& e) {
      return Report(errorEvent, e.what());
    }
  }
  Download(
      filePath,
      [fileName, hash, withTexture, completeEvent, errorEvent](Bytes bytes) {
        auto texture = TextureLoader::GetTexture(bytes);
        if (!texture) return Report(errorEvent, texture.ErrorText());
        if (auto stored = Store(fileName, hash, bytes); !stored) return Report(errorEvent, stored.ErrorText());
        if (completeEvent) completeEvent(withTexture ? *texture : nullptr);
      },
      errorEvent)
      .Forget();
}

}  // namespace

engine::Result<std::shared_ptr<engine::Texture2D>> TextureLoader::GetTexture(engine::ByteView bytes) {
  auto image = engine::DecodeImageBytes(bytes, "texture", kMaxDimension);
  if (!image) return image.GetError();
  const engine::Image& im = **image;
  auto texture = std::make_shared<engine::Texture2D>(im.width, im.height, engine::TextureFormat::RGBA32);
  std::vector<engine::Color32> pixels(static_cast<size_t>(im.width) * static_cast<size_t>(im.height));
  // The image's first row is its top; a texture's first row is its bottom.
  for (int y = 0; y < im.height; ++y) {
    const uint8_t* row = im.rgba.data() + static_cast<size_t>(im.height - 1 - y) * static_cast<size_t>(im.width) * 4;
    for (int x = 0; x < im.width; ++x)
      pixels[static_cast<size_t>(y) * static_cast<size_t>(im.width) + static_cast<size_t>(x)] = {
          row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]};
  }
  texture->SetPixels32(std::move(pixels));
  return texture;
}

void TextureLoader::LoadTextureOnCache(const std::string& filePath, const std::string& fileName,
                                       const std::string& hash, TextureEvent completeEvent, ErrorEvent errorEvent) {
  LoadCached(filePath, fileName, hash, true, false, std::move(completeEvent), std::move(errorEvent));
}

void TextureLoader::LoadSpriteOnCache(const std::string& filePath, const std::string& fileName, const std::string& hash,
                                      SpriteEvent completeEvent, ErrorEvent errorEvent) {
  LoadTextureOnCache(
      filePath, fileName, hash,
      [completeEvent](std::shared_ptr<engine::Texture2D> texture) {
        if (completeEvent) completeEvent(WholeSprite(std::move(texture)));
      },
      std::move(errorEvent));
}

void TextureLoader::LoadTexture(const std::string& filePath, TextureEvent completeEvent, ErrorEvent errorEvent) {
  Download(
      filePath,
      [completeEvent, errorEvent](Bytes bytes) {
        auto texture = GetTexture(bytes);
        if (!texture) return Report(errorEvent, texture.ErrorText());
        if (completeEvent) completeEvent(*texture);
      },
      errorEvent)
      .Forget();
}

void TextureLoader::LoadSprite(const std::string& filePath, SpriteEvent completeEvent, ErrorEvent errorEvent) {
  LoadTexture(
      filePath,
      [completeEvent](std::shared_ptr<engine::Texture2D> texture) {
        if (completeEvent) completeEvent(WholeSprite(std::move(texture)));
      },
      std::move(errorEvent));
}

void TextureLoader::PreLoadTexture(const std::string& filePath, const std::string& fileName, const std::string& hash,
                                   CompleteEvent completeEvent, ErrorEvent errorEvent) {
  LoadCached(
      filePath, fileName, hash, false, true,
      [completeEvent](std::shared_ptr<engine::Texture2D>) {
        if (completeEvent) completeEvent();
      },
      std::move(errorEvent));
}

void TextureLoader::SetTransferTimeout(std::chrono::milliseconds timeout) { TransferTimeout() = timeout; }

bool TextureLoader::IsLoading() { return !Loading().empty(); }

const std::vector<std::string>& TextureLoader::loadingList() { return Loading(); }

}  // namespace KQ
