// The asset-bundle log object and its success and error lines.
#include "framework/assetbundle/asset_bundle_log.h"

#include "engine/core/engine_reset.h"

namespace KQ::AssetBundle {
namespace {

// Owns the single debug log and writes the success and error lines to it. Writers reach it through
// Debug(), which makes it on demand, while Output() looks at the pointer itself and so never
// creates one. Clear() and the engine reset destroy the object, so a reference from Debug() must
// not be kept across either.
std::unique_ptr<KQDebug>& Log() {
  static std::unique_ptr<KQDebug> log;
  return log;
}

[[maybe_unused]] const bool kResetRegistered =
    (engine::EngineReset::Register(
         "kq.assetbundle.log", [] { Log().reset(); }, engine::ResetStage::Singletons),
     true);

}  // namespace

KQDebug& AssetBundleLog::Debug() {
  if (!Log()) Log() = std::make_unique<KQDebug>(std::string(kLogName), true);
  return *Log();
}

std::string AssetBundleLog::Output() { return Log() ? Log()->Output() : std::string(); }

void AssetBundleLog::Succeeded(const std::string& assetBundleName, const std::string& assetName, bool isAlreadyLoaded) {
  if (!assetName.empty())
    Format(isAlreadyLoaded ? "Load Cached: {0} - {1}" : "Load Succeeded: {0} - {1}", assetBundleName, assetName);
  else
    Format(isAlreadyLoaded ? "Load cached: {0}" : "Load Succeeded: {0}", assetBundleName);
}

void AssetBundleLog::Error(const std::string& error, const std::string& assetBundleName, const std::string& assetName) {
  // Only the text is built here; the one-argument template Error() adds the colour tags.
  Error(assetName.empty() ? FormatLog("{0}: {1}", error, assetBundleName)
                          : FormatLog("{0}: {1} - {2}", error, assetBundleName, assetName));
}

void AssetBundleLog::AddLine() { Debug().AddLine(); }

void AssetBundleLog::Clear() { Log().reset(); }

}  // namespace KQ::AssetBundle
