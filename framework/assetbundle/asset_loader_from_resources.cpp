// The resource back-end and its variant search.
#include "framework/assetbundle/asset_loader_from_resources.h"

#include <nlohmann/json.hpp>

#include "engine/core/async_operation.h"
#include "engine/core/resources.h"
#include "engine/core/template.h"
#include "framework/assetbundle/asset_bundle_log.h"
#include "framework/assetbundle/asset_loader.h"
#include "framework/assetbundle/detail/frame_waits.h"

namespace KQ::AssetBundle {

// Serves assets from the engine's built-in resources by path, without manifest or bundles. A load
// passes from LoadAny to LoadResources, which waits a frame, reads through ReadResourceAsset and,
// on null, calls itself again with the path that NextVariantPath gives. The path and variant index
// travel as arguments, so several loads can run side by side and share only the count behind
// IsLoading. Scenes go straight to the scene manager, and bundle calls are answered at once.
std::shared_ptr<void> ReadResourceAsset(const std::string& path, std::type_index type) {
  // A shared_ptr<void> cannot take a pointer to const, so the const is cast away here. Typed later
  // casts back without a check, so each branch must return exactly the type asked for.
  if (type == typeid(engine::Template))
    return std::const_pointer_cast<engine::Template>(engine::Resources::LoadTemplate(path));
  if (type == typeid(nlohmann::ordered_json)) {
    auto json = engine::Resources::LoadJson(path);
    return json ? std::make_shared<nlohmann::ordered_json>(std::move(*json)) : nullptr;
  }
  if (type == typeid(std::string)) {
    auto text = engine::Resources::LoadText(path);
    return text ? std::make_shared<std::string>(std::move(*text)) : nullptr;
  }
  return nullptr;
}

// Strips the old suffix and puts the current variant on the next segment to the right; when none
// is left, the plain path comes back with the index raised by one. With variants {a, b} and index
// 0, ui/icon gives ui.a/icon, then ui/icon.a, both keeping 0, then ui/icon with 1, and b takes its
// turn. variantIndex must be below variants.size(), which LoadResources checks.
std::pair<std::string, std::size_t> AssetLoaderFromResources::NextVariantPath(const std::string& resourcePath,
                                                                              const std::vector<std::string>& variants,
                                                                              std::size_t variantIndex) {
  std::vector<std::string> segments;
  for (std::size_t start = 0;;) {
    auto slash = resourcePath.find('/', start);
    segments.push_back(resourcePath.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  // lastDotted: the last segment that carries a suffix now; the suffix goes to the first plain
  // segment after it.
  std::ptrdiff_t lastDotted = -1;
  for (std::size_t i = 0; i < segments.size(); ++i)
    if (segments[i].find('.') != std::string::npos) lastDotted = static_cast<std::ptrdiff_t>(i);
  for (std::size_t i = 0; i < segments.size(); ++i) {
    std::string& s = segments[i];
    if (auto dot = s.find('.'); dot != std::string::npos) {
      s.erase(dot);
      continue;
    }
    // Plain segments left of the old suffix have had their turn. For ui/icon.a, lastDotted is 1
    // and no segment qualifies, which ends this variant.
    if (static_cast<std::ptrdiff_t>(i) > lastDotted) {
      s += "." + variants[variantIndex];
      break;
    }
  }
  std::string next;
  for (std::size_t i = 0; i < segments.size(); ++i) next += (i ? "/" : "") + segments[i];
  return {next, next.find('.') == std::string::npos ? variantIndex + 1 : variantIndex};
}

void AssetLoaderFromResources::Initialize(std::function<void()> completedEvent, ErrorDelegate) {
  InvokeSafely("initialize completion", completedEvent);
}

void AssetLoaderFromResources::LoadAny(const std::string& assetBundleName, const std::string& assetName, bool,
                                       std::type_index type, AnyAssetDelegate completedEvent, ErrorDelegate errorEvent,
                                       RetryHandlingDelegate) {
  const std::string path = assetName.empty() ? assetBundleName : assetBundleName + "/" + assetName;
  LoadResources(path, type, std::move(completedEvent), std::move(errorEvent), 0);
}

void AssetLoaderFromResources::LoadResources(const std::string& resourcePath, std::type_index type,
                                             AnyAssetDelegate completedEvent, ErrorDelegate errorEvent,
                                             std::size_t variantIndex) {
  // Raised before the wait and lowered when it ends, so IsLoading holds meanwhile; every retry
  // counts itself again.
  ++loadingCount_;
  auto self = GetRef<AssetLoaderFromResources>();
  detail::NextFrame(*this, [self, resourcePath, type, completedEvent, errorEvent, variantIndex] {
    AssetLoaderFromResources* me = self.Get();
    // If the component is gone by now, the load is dropped and neither callback runs.
    if (!me) return;
    --me->loadingCount_;
    if (auto asset = ReadResourceAsset(resourcePath, type)) {
      InvokeSafely("load completion", completedEvent, asset);
      AssetBundleLog::Succeeded(resourcePath, "", false);
      return;
    }
    const auto& variants = AssetLoader::Variants();
    // A missing ui/icon with two variants is read seven times, once plain and three times per
    // variant, each after its own frame wait, before the error. With no variants the first miss is
    // final.
    if (variantIndex < variants.size()) {
      auto [next, index] = NextVariantPath(resourcePath, variants, variantIndex);
      me->LoadResources(next, type, completedEvent, errorEvent, index);
      return;
    }
    InvokeSafely("load error", errorEvent, AssetBundleException(ErrorType::Null));
    AssetBundleLog::Error("Null", resourcePath, "");
  });
}

void AssetLoaderFromResources::LoadScene(const std::string&, const std::string& sceneName,
                                         engine::LoadSceneMode sceneMode, SceneDelegate completedEvent, ErrorDelegate) {
  auto op = engine::SceneManager::LoadSceneAsync(sceneName, sceneMode);
  op->OnCompleted([sceneName, completedEvent](engine::AsyncOperation&) {
    // The scene is looked up by name only here, once the operation has completed.
    InvokeSafely("scene completion", completedEvent, engine::SceneManager::GetSceneByName(sceneName));
  });
}

void AssetLoaderFromResources::UnloadScene(const std::string&, const std::string& sceneName, bool isUnloadScene,
                                           std::function<void()> completedEvent) {
  if (!isUnloadScene) return;
  engine::Scene* scene = engine::SceneManager::GetSceneByName(sceneName);
  if (!scene) {
    // A scene that is not found counts as unloaded, so the caller still hears completion.
    InvokeSafely("scene unload completion", completedEvent);
    return;
  }
  engine::SceneManager::UnloadSceneAsync(scene)->OnCompleted(
      [completedEvent](engine::AsyncOperation&) { InvokeSafely("scene unload completion", completedEvent); });
}

std::shared_ptr<CachedAssetBundleData> AssetLoaderFromResources::Download(const std::string&,
                                                                          std::function<void()> completedEvent,
                                                                          ErrorDelegate, RetryHandlingDelegate) {
  InvokeSafely("download completion", completedEvent);
  return nullptr;
}

void AssetLoaderFromResources::LoadAssetBundle(const std::string& assetBundleName, BundleCompletedDelegate,
                                               ErrorDelegate errorEvent, RetryHandlingDelegate) {
  AssetBundleLog::Error("Null", assetBundleName, "");
  InvokeSafely("bundle error", errorEvent, AssetBundleException(ErrorType::Null));
}

void AssetLoaderFromResources::Release() {
  ForgetInstance();
  engine::Destroy(&GetGameObject());
}

void AssetLoaderFromResources::OnDestroy() { SingletonComponent::OnDestroy(); }

}  // namespace KQ::AssetBundle
