// Device services: the offline default, installing doubles, the reset, the vibration record and
// the build's version name.
#include "platform/device/device_services.h"

#include <gtest/gtest.h>

#include "engine/core/engine_reset.h"
#include "platform/device/memory_clipboard.h"
#include "platform/device/recording_url_opener.h"

namespace platform {
namespace {

class DeviceServicesTest : public ::testing::Test {
 protected:
  void TearDown() override { engine::EngineReset::RunAll(); }
};

TEST_F(DeviceServicesTest, WithoutAnInstallNothingLeavesTheProcess) {
  engine::EngineReset::RunAll();
  const DeviceServices& s = DeviceServices::Current();
  EXPECT_NE(dynamic_cast<RecordingUrlOpener*>(s.urlOpener.get()), nullptr);
  EXPECT_NE(dynamic_cast<MemoryClipboard*>(s.clipboard.get()), nullptr);
  EXPECT_NE(dynamic_cast<RecordingVibrator*>(s.vibrator.get()), nullptr);
  ASSERT_NE(s.screenCapture, nullptr);
}

TEST_F(DeviceServicesTest, InstalledDoublesAreWhatCurrentReturnsAndMissingOnesAreFilled) {
  auto opener = std::make_shared<RecordingUrlOpener>();
  DeviceServices chosen;
  chosen.urlOpener = opener;
  DeviceServices::Install(chosen);
  EXPECT_EQ(DeviceServices::Current().urlOpener, opener);
  EXPECT_NE(DeviceServices::Current().clipboard, nullptr);
  EXPECT_NE(DeviceServices::Current().vibrator, nullptr);
  EXPECT_NE(DeviceServices::Current().appInfo, nullptr);
}

TEST_F(DeviceServicesTest, TheEngineResetDropsInstalledServices) {
  auto opener = std::make_shared<RecordingUrlOpener>();
  DeviceServices chosen;
  chosen.urlOpener = opener;
  DeviceServices::Install(chosen);
  engine::EngineReset::RunAll();
  EXPECT_NE(DeviceServices::Current().urlOpener, opener);
}

TEST_F(DeviceServicesTest, VibrationsAreRecordedInOrderAndNonPositiveLengthsAreNot) {
  RecordingVibrator v;
  v.Vibrate(50);
  v.Vibrate(0);
  v.Vibrate(-3);
  v.Vibrate(10);
  ASSERT_EQ(v.records().size(), 2u);
  EXPECT_EQ(v.records()[0].milliseconds, 50);
  EXPECT_EQ(v.records()[1].milliseconds, 10);
}

TEST_F(DeviceServicesTest, TheDesktopVibratorRecordsEvenWithoutAHapticDevice) {
  DeviceServices desktop = DeviceServices::Desktop();
  desktop.vibrator->Vibrate(250);
  ASSERT_EQ(desktop.vibrator->records().size(), 1u);
  EXPECT_EQ(desktop.vibrator->records()[0].milliseconds, 250);
}

TEST_F(DeviceServicesTest, TheVersionNameIsTheProjectVersion) {
  EXPECT_EQ(DeviceServices::Current().appInfo->VersionName(), VORN_EXPECTED_VERSION);
  EXPECT_EQ(BuildAppInfo::BuildVersionName(), VORN_EXPECTED_VERSION);
}

TEST_F(DeviceServicesTest, TheDesktopClipboardWithoutVideoKeepsTheTextInTheProcess) {
  DeviceServices desktop = DeviceServices::Desktop();
  desktop.clipboard->SetText("ロープ 20.0m");
  EXPECT_EQ(desktop.clipboard->GetText(), "ロープ 20.0m");
}

}  // namespace
}  // namespace platform
