// A decoded picture in memory, loaded ahead of drawing, from the resource folder or by address.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/result.h"

namespace engine {
// The UI toolkit has a component engine::Image too. Code writes engine::Image for either (no file
// uses both), but the linker must see two names: with one, the two types' constructors and
// destructors share symbols and one type gets built by the other's constructor.
namespace pixels {

/// RGBA pixels, 8 bits a channel, rows in file order (the first row is the picture's top).
/// Immutable once made and shared; a render device uploads it to a texture when first drawn.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  ///< width * height * 4 bytes
  std::string name;           ///< the resource name or address it was loaded by

  /// Decodes a PNG file; an error when it cannot be read. Any thread that owns `path`.
  static Result<std::shared_ptr<const Image>> Decode(const std::filesystem::path& path, const std::string& name);
  /// `<content>/resources/<name>.png`, decoded once and cached per content folder until the engine
  /// reset. Null when missing or unreadable; that is logged once per name. Main thread only.
  static std::shared_ptr<const Image> FromResources(const std::string& name);
};

}  // namespace pixels
using pixels::Image;

/// Registers the ".png" reader, so `AddressedContent::LoadAssetAsync<Image>("UI/Star")` loads
/// `<content>/addressables/UI/Star.png`. Called by the render module's registration.
void RegisterImageReader();

}  // namespace engine
