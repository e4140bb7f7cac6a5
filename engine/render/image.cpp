// Decoding pictures with SDL_image, the resource-folder cache and the addressed reader.
#include "engine/render/image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <map>
#include <set>

#include "engine/content/addressables.h"
#include "engine/core/file_io.h"
#include "engine/core/engine_reset.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/render/detail/surface_image.h"

namespace engine {
namespace {

struct Cache {
  std::map<std::string, std::shared_ptr<const Image>> images;  // by file path
  std::set<std::string> missing;                               // by file path or name, logged once
};

Cache& TheCache() {
  static auto* c = [] {
    EngineReset::Register("engine.images", [] {
      TheCache().images.clear();
      TheCache().missing.clear();
    });
    return new Cache();
  }();
  return *c;
}

}  // namespace

std::shared_ptr<const Image> Image::Decode(const std::filesystem::path& path, const std::string& name,
                                           std::string* error) {
  // Read through the checked reader (a regular file under the cap), decoded from memory.
  const Result<std::string> bytes = ReadInputFile(path);
  if (!bytes) {
    *error = bytes.ErrorText();
    return nullptr;
  }
  SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1);
  if (!loaded) {
    *error = "cannot read " + path.string() + ": " + IMG_GetError();
    return nullptr;
  }
  std::shared_ptr<Image> image = detail::ImageFromSurface(loaded, name, error);
  SDL_FreeSurface(loaded);
  if (!image) *error = path.string() + ": " + *error;
  return image;
}

std::shared_ptr<const Image> Image::FromResources(const std::string& name) {
  Cache& cache = TheCache();
  auto path = Resources::Find(name, ".png");
  const std::string key = path ? path->string() : "name:" + name;
  if (auto it = cache.images.find(key); it != cache.images.end()) return it->second;
  if (cache.missing.count(key)) return nullptr;
  std::string error;
  std::shared_ptr<const Image> image = path ? Decode(*path, name, &error) : nullptr;
  if (!path) error = "no file resources/" + name + ".png";
  if (!image) {
    cache.missing.insert(key);
    Log::Error("Texture '" + name + "': " + error);
    return nullptr;
  }
  cache.images.emplace(key, image);
  return image;
}

void RegisterImageReader() {
  Addressables::RegisterReader<Image>(".png", [](const std::string& path, std::string* error) {
    auto image = Image::Decode(path, path, error);
    return std::const_pointer_cast<Image>(image);
  });
}

}  // namespace engine
