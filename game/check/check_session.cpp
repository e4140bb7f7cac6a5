// CheckSession: boot, frames and the picture over the engine runtime.
#include "game/check/check_session.h"

#include <chrono>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/core/log.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"
#include "engine/runtime/frame_loop.h"
#include "engine/runtime/runtime.h"
#include "game/flow/game_manager.h"
#include "game/game_components.h"
#include "game/services/game_services.h"
#include "game/stage/served_stages.h"

namespace Vorn {
namespace {

// Frames while the served bundles arrive; each at least a millisecond of wall time, so that the
// loader's stall time-out (frame time) means the loopback transfer really stopped.
constexpr int kServedFrames = 20000;

// Registrations stay for the process; the game's component types must be there at every boot.
void RegisterOnce() {
  static std::once_flag once;
  std::call_once(once, [] { engine::Runtime::AddComponentRegistration(RegisterGameComponents); });
}

}  // namespace

struct CheckSession::Impl {
  std::unique_ptr<engine::RenderDevice> device;
  std::vector<std::string> errors;
  std::function<double()> frameTimes;
  int sink = 0;
};

CheckSession::CheckSession(Options options) : impl_(std::make_unique<Impl>()) {
  impl_->sink = engine::Log::AddSink([impl = impl_.get()](engine::LogLevel level, const std::string& line) {
    if (level == engine::LogLevel::Error || level == engine::LogLevel::Exception) impl->errors.push_back(line);
  });
  if (dataDir_.path().empty()) {
    engine::Log::Error("CheckSession: cannot make a temporary data folder");
    return;
  }
  RegisterOnce();
  engine::RuntimeConfig config;
  config.contentRoot = options.contentRoot;
  config.dataDir = dataDir_.path();
  config.scratchData = true;  // removed with the session
  if (!engine::Runtime::Boot(config)) return;
  // The checker talks to no ad network, analytics collector or social SDK.
  InstallServices(GameServices{});
  if (options.renderWidth > 0 && options.renderHeight > 0) {
    impl_->device = engine::RenderDevice::CreateHeadless(options.renderWidth, options.renderHeight);
    if (!impl_->device) return;
  }
  GameManager::Instance();
  if (!options.assetServer.empty()) {
    ServedStages::Use(options.assetServer, options.assetVersion);
    engine::task::Task<> prepared = ServedStages::Prepare();
    for (int i = 0; i < kServedFrames && !prepared.IsCompleted(); ++i) {
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Checking the built-in stages instead would pass stages nobody is served.
    if (ServedStages::OpenBundles().empty()) {
      engine::Log::Error("CheckSession: the asset server " + options.assetServer + " gave no stage bundles");
      return;
    }
  }
  booted_ = true;
}

CheckSession::~CheckSession() {
  engine::Runtime::Shutdown();
  // The next session in this process checks the built-in stages unless told otherwise.
  ServedStages::Use("", "");
  impl_->device.reset();
  engine::Log::RemoveSink(impl_->sink);
}

void CheckSession::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    engine::FrameLoop::Step(impl_->frameTimes ? impl_->frameTimes() : 1.0 / 60.0);
    ++frame_;
  }
}

bool CheckSession::StepUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    Step();
  }
  return done();
}

bool CheckSession::Screenshot(const std::filesystem::path& png) {
  if (!impl_->device) {
    engine::Log::Error("CheckSession: no render device for a picture");
    return false;
  }
  impl_->device->BeginFrame();
  engine::RenderSystem::DrawFrame(*impl_->device);
  const bool ok = impl_->device->SaveScreenshot(png);
  impl_->device->EndFrame();
  return ok;
}

void CheckSession::SetFrameTimes(std::function<double()> next) { impl_->frameTimes = std::move(next); }

const std::vector<std::string>& CheckSession::errorLines() const { return impl_->errors; }
void CheckSession::ClearErrorLines() { impl_->errors.clear(); }

}  // namespace Vorn
