// An analytics event from the game's call until it is queued, with the desktop service (its
// worker writes to a temporary folder meanwhile).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "game/ads/app_analytics_manager.h"
#include "game/ads/progress_analytics_manager.h"
#include "platform/analytics/desktop_app_analytics.h"
#include "platform/analytics/desktop_game_event_analytics.h"

namespace {

std::filesystem::path TempFolder() {
  auto dir = std::filesystem::temp_directory_path() / "vorn-analytics-bench";
  std::filesystem::remove_all(dir);
  return dir;
}

void BM_DesignEventUntilQueued(benchmark::State& state) {
  const auto dir = TempFolder();
  platform::DesktopAnalyticsOptions options;
  options.dataDir = dir;
  auto service = std::make_shared<platform::DesktopGameEventAnalytics>(options);
  Vorn::ProgressAnalyticsManager::SetService(service);
  Vorn::ProgressAnalyticsManager::Initialize();
  int stage = 0;
  for (auto _ : state) Vorn::ProgressAnalyticsManager::SendEvent(Vorn::ProgressAnalyticsEventData::Reset(), ++stage);
  Vorn::ProgressAnalyticsManager::SetService(nullptr);
  service.reset();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_DesignEventUntilQueued)->Iterations(200000);

void BM_ProgressionEventUntilQueued(benchmark::State& state) {
  const auto dir = TempFolder();
  platform::DesktopAnalyticsOptions options;
  options.dataDir = dir;
  auto service = std::make_shared<platform::DesktopGameEventAnalytics>(options);
  Vorn::ProgressAnalyticsManager::SetService(service);
  Vorn::ProgressAnalyticsManager::Initialize();
  int stage = 0;
  for (auto _ : state)
    Vorn::ProgressAnalyticsManager::SendEvent(Vorn::ProgressAnalyticsEventData::StageStart(), ++stage);
  Vorn::ProgressAnalyticsManager::SetService(nullptr);
  service.reset();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ProgressionEventUntilQueued)->Iterations(200000);

}  // namespace
