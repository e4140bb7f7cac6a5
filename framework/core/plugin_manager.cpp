// PluginManager over the installed device services.
#include "framework/core/plugin_manager.h"

#include "framework/core/url_escape.h"
#include "platform/device/device_services.h"

namespace KQ {

std::string PluginManager::GetBundleVersion() { return platform::DeviceServices::Current().appInfo->VersionName(); }

void PluginManager::SetClipBoard(const std::string& text) {
  platform::DeviceServices::Current().clipboard->SetText(text);
}

void PluginManager::PostToTwitter(const std::string& text, const std::string& path) {
  (void)path;
  platform::DeviceServices::Current().urlOpener->OpenUrl(kTwitterTweetUrl + EscapeUrl(text));
}

void PluginManager::PostTextToLine(const std::string& text) {
  platform::DeviceServices::Current().urlOpener->OpenUrl(kLineTextUrl + EscapeUrl(text));
}

void PluginManager::PostImageToLine(const std::string& path) { (void)path; }

}  // namespace KQ
