// Runtime boot order.
#include "engine/runtime/runtime.h"

#include <vector>

#include "engine/bundle/asset_bundle.h"
#include "engine/content/addressed_content.h"
#include "engine/core/content_paths.h"
#include "engine/core/engine_reset.h"
#include "engine/core/frame_hooks.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/image_bytes.h"
#include "engine/runtime/engine_components.h"
#include "engine/runtime/frame_loop.h"

namespace engine {
namespace {

// Pictures in bundles decode from the entry's bytes, as a downloaded picture does.
void RegisterBundleImageReaders() {
  for (const char* ext : {".png", ".jpg", ".jpeg"})
    AssetBundle::RegisterReader<Image>(ext,
                                       [](ByteView bytes, const std::string& source,
                                          const std::shared_ptr<TemplateInstances>&) -> Result<std::shared_ptr<Image>> {
                                         auto image = DecodeImageBytes(bytes, source);
                                         if (!image) return Error{source + ": " + image.ErrorText()};
                                         return std::const_pointer_cast<Image>(image.Value());
                                       });
}

bool gBooted = false;
std::vector<int> gHooks;
std::vector<std::function<void()>>& Registrations() {
  static std::vector<std::function<void()>> r;
  return r;
}
}  // namespace

bool Runtime::Boot(const RuntimeConfig& config) {
  if (gBooted) Shutdown();
  // Whatever ran before this boot (a test without one, a failed boot) leaves nothing behind.
  EngineReset::RunAll();
  // An empty setting means the default, not whatever the previous boot used.
  ContentPaths::SetRoot(config.contentRoot);
  ContentPaths::SetPersistentData(config.dataDir);
  std::error_code ec;
  std::filesystem::create_directories(ContentPaths::PersistentData(), ec);
  if (ec) {
    Log::Error("Cannot create the data folder " + ContentPaths::PersistentData().string() + ": " + ec.message());
    return false;
  }
  RegisterEngineComponents();
  for (auto& r : Registrations()) r();
  AddressedContent::RegisterDefaultReaders();
  RegisterBundleImageReaders();
  gHooks.push_back(FrameHooks::Add(
      FramePhase::Update, [] { AddressedContent::ProcessFrame(); }, FramePriority::kAddressedContent));
  StartEngineServices(config.scratchData ? PreferenceStore::Durability::Scratch : PreferenceStore::Durability::Durable);
  SceneManager::Init();
  gBooted = true;
  return true;
}

void Runtime::Shutdown() {
  if (!gBooted) return;
  SceneManager::Shutdown();
  StopEngineServices();
  for (int id : gHooks) FrameHooks::Remove(id);
  gHooks.clear();
  gBooted = false;
  EngineReset::RunAll();
}

bool Runtime::IsBooted() { return gBooted; }

void Runtime::AddComponentRegistration(std::function<void()> registration) {
  Registrations().push_back(std::move(registration));
}

}  // namespace engine
