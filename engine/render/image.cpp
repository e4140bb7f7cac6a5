// Decoding pictures with SDL_image, the resource-folder cache and the addressed reader.
#include "engine/render/image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <map>
#include <set>

#include "engine/content/addressed_content.h"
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

Result<std::shared_ptr<const Image>> Image::Decode(const std::filesystem::path& path, const std::string& name) {
  // Read through the checked reader (a regular file under the cap), decoded from memory.
  const Result<std::string> bytes = ReadInputFile(path);
  if (!bytes) return Error{bytes.ErrorText()};
  SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1);
  if (!loaded) return Error{"cannot read " + path.string() + ": " + IMG_GetError()};
  std::string error;
  std::shared_ptr<Image> image = detail::ImageFromSurface(loaded, name, &error);
  SDL_FreeSurface(loaded);
  if (!image) return Error{path.string() + ": " + error};
  return std::shared_ptr<const Image>(std::move(image));
}

std::shared_ptr<const Image> Image::FromResources(const std::string& name) {
  Cache& cache = TheCache();
  auto path = Resources::Find(name, ".png");
  const std::string key = path ? path->string() : "name:" + name;
  if (auto it = cache.images.find(key); it != cache.images.end()) return it->second;
  if (cache.missing.count(key)) return nullptr;
  Result<std::shared_ptr<const Image>> image =
      path ? Decode(*path, name) : Result<std::shared_ptr<const Image>>(Error{"no file resources/" + name + ".png"});
  if (!image) {
    cache.missing.insert(key);
    Log::Error("Texture '" + name + "': " + image.ErrorText());
    return nullptr;
  }
  cache.images.emplace(key, *image);
  return *image;
}

void RegisterImageReader() {
  AddressedContent::RegisterReader<Image>(".png", [](const std::string& path) -> Result<std::shared_ptr<Image>> {
    auto image = Image::Decode(path, path);
    if (!image) return image.GetError();
    return std::const_pointer_cast<Image>(*image);
  });
}

}  // namespace engine
