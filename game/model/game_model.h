// Screen constants of the layouts and the server values of the current run.
#pragma once

#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace Vorn {

/// Static only. The server values stay unset in this game (it makes no server call); they are
/// here for games on the same framework. Main thread only.
class GameModel {
 public:
  GameModel() = delete;

  /// Reference screen size in pixels (long side, short side).
  static constexpr glm::vec2 IdealScreenSize{1334.0f, 750.0f};
  /// Widest screen size in pixels (long side, short side) the layouts follow.
  static constexpr glm::vec2 MaxScreenSize{1624.0f, 750.0f};
  /// Longest side in pixels to which start-up caps the resolution.
  static constexpr int MaxResolutionSize = 1920;
  /// IdealScreenSize.x / IdealScreenSize.y.
  static constexpr float IdealAspectRate = IdealScreenSize.x / IdealScreenSize.y;
  /// MaxScreenSize.x / MaxScreenSize.y + 0.001.
  static constexpr float MaxAspectRate = MaxScreenSize.x / MaxScreenSize.y + 0.001f;

  /// Base address of the resource server; unset until SetServerData.
  static const std::optional<std::string>& ResourceServerAddress() { return resourceServerAddress_; }
  /// Base address of the web-view server; unset until SetServerData.
  static const std::optional<std::string>& WebviewServerAddress() { return webviewServerAddress_; }
  /// Resource version reported by the server; unset until SetServerData.
  static const std::optional<std::string>& ResourceVersion() { return resourceVersion_; }

  /// Copies ep_res, ep_webview and res_ver of a gate-open response's data.
  static void SetServerData(std::string_view epRes, std::string_view epWebview, std::string_view resVer);
  /// The same from a gate-open data object with EpRes(), EpWebview() and ResVer().
  template <class GateOpenData>
  static void SetServerData(const GateOpenData& data) {
    SetServerData(data.EpRes(), data.EpWebview(), data.ResVer());
  }

  /// Whether the tutorial has been finished.
  static bool IsTutorialEnd() { return isTutorialEnd_; }
  static void SetIsTutorialEnd(bool isTutorialEnd) { isTutorialEnd_ = isTutorialEnd; }
  /// Privacy-policy version the player accepted; -1 for none.
  static int PolicyVersion() { return policyVersion_; }
  static void SetPolicyVersion(int policyVersion) { policyVersion_ = policyVersion; }

 private:
  static inline std::optional<std::string> resourceServerAddress_;
  static inline std::optional<std::string> webviewServerAddress_;
  static inline std::optional<std::string> resourceVersion_;
  static inline bool isTutorialEnd_ = false;
  static inline int policyVersion_ = -1;
  // Registers the reset that puts the run values back to unset (engine reset, between tests).
  static const bool resetRegistered_;
};

}  // namespace Vorn
