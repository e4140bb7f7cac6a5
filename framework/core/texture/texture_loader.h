// Images fetched over HTTP as textures or sprites, optionally kept in the data folder under a tag.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/result.h"
#include "engine/data/bytes.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"
#include "framework/core/singleton_class.h"

namespace KQ {

/// Downloads images and turns them into textures. The cached forms keep the downloaded file at
/// `<persistent data>/<fileName>` and the caller's tag ("hash") under the key `fileName` in the
/// preferences store; a later call with the same name and tag reads the file instead. Every
/// answer is decoded (PNG or JPEG, at most kMaxDimension pixels a side) before anything is stored
/// or made; a non-2xx answer is the error "HTTP <status>". A file is replaced atomically with its
/// tag cleared meanwhile, so an interrupted replacement leaves an invalid entry, never a broken
/// one under a valid tag. Callbacks may be empty; they run on the main thread, the cache hit
/// within the call, downloads on a later frame. Main thread only.
class TextureLoader : public SingletonClass<TextureLoader> {
 public:
  using TextureEvent = std::function<void(std::shared_ptr<engine::Texture2D>)>;
  using SpriteEvent = std::function<void(std::shared_ptr<engine::Sprite>)>;
  using CompleteEvent = std::function<void()>;
  using ErrorEvent = std::function<void(const std::string&)>;

  /// Longest side of an image, in pixels.
  static constexpr int kMaxDimension = 4096;
  /// Largest download or cached file, in bytes.
  static constexpr std::size_t kMaxBytes = 32u << 20;
  /// A download that has not ended in this time fails, so nothing stays "in flight" for ever.
  static constexpr std::chrono::seconds kTransferTimeout{60};
  /// A download that moves no byte for this long fails.
  static constexpr std::chrono::seconds kStallTimeout{20};

  /// The texture from the cache entry (fileName, hash) when it is valid and decodes, else from
  /// `filePath`, storing file and tag. A fileName that would leave the data folder is an error and
  /// nothing is written.
  static void LoadTextureOnCache(const std::string& filePath, const std::string& fileName, const std::string& hash,
                                 TextureEvent completeEvent, ErrorEvent errorEvent);
  /// As LoadTextureOnCache, delivering a sprite over the whole texture, pivot (0.5, 0.5).
  static void LoadSpriteOnCache(const std::string& filePath, const std::string& fileName, const std::string& hash,
                                SpriteEvent completeEvent, ErrorEvent errorEvent);
  /// The texture downloaded from `filePath`, no cache.
  static void LoadTexture(const std::string& filePath, TextureEvent completeEvent, ErrorEvent errorEvent);
  /// As LoadTexture, as a sprite over the whole texture, pivot (0.5, 0.5).
  static void LoadSprite(const std::string& filePath, SpriteEvent completeEvent, ErrorEvent errorEvent);
  /// Fills the cache entry unless it is valid (then returns at once, calling nothing); success
  /// calls completeEvent without making a texture.
  static void PreLoadTexture(const std::string& filePath, const std::string& fileName, const std::string& hash,
                             CompleteEvent completeEvent, ErrorEvent errorEvent);
  /// A texture of the decoded image (its own size; RGBA), or why the bytes are no image.
  static engine::Result<std::shared_ptr<engine::Texture2D>> GetTexture(engine::ByteView bytes);

  /// Overrides kTransferTimeout for the downloads started after (tests); the engine reset puts
  /// the default back.
  static void SetTransferTimeout(std::chrono::milliseconds timeout);

  /// True while any download is in flight.
  static bool IsLoading();
  /// URLs of the downloads in flight, in start order, duplicates kept.
  static const std::vector<std::string>& loadingList();

 private:
  friend class SingletonClass<TextureLoader>;
  TextureLoader() = default;
};

}  // namespace KQ
