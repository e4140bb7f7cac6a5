// Addresses of the game's addressed content.
#pragma once

#include <string>

namespace Vorn {

/// Static address builders. Pure; any thread.
struct AssetPath {
  struct Sound {
    /// "Sound/SE/" + assetName: effects and environment sounds.
    static std::string SE(const std::string& assetName) { return "Sound/SE/" + assetName; }
    /// "Sound/BGM/" + assetName: music.
    static std::string BGM(const std::string& assetName) { return "Sound/BGM/" + assetName; }
  };
};

}  // namespace Vorn
