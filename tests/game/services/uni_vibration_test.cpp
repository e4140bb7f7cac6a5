// UniVibration: the strength table, the default strength and the route to the vibration service.
#include "game/services/uni_vibration.h"

#include <gtest/gtest.h>

#include "engine/core/engine_reset.h"
#include "platform/device/device_services.h"

namespace Vorn {
namespace {

struct TableRow {
  int32_t type;
  int androidMs;
  int iosSoundId;
};

class UniVibrationTableTest : public ::testing::TestWithParam<TableRow> {};

TEST_P(UniVibrationTableTest, GivesTheTablesValueForEachPlatform) {
  auto type = static_cast<VibrationType>(GetParam().type);
  EXPECT_EQ(UniVibration::GetVibrationValue(type, true), GetParam().androidMs);
  EXPECT_EQ(UniVibration::GetVibrationValue(type, false), GetParam().iosSoundId);
}

INSTANTIATE_TEST_SUITE_P(Table, UniVibrationTableTest,
                         ::testing::Values(TableRow{0, 10, 1519}, TableRow{1, 50, 1102}, TableRow{2, 250, 1350},
                                           TableRow{3, 0, 0}, TableRow{-1, 0, 0}));

class UniVibrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::EngineReset::RunAll();
    platform::DeviceServices s;
    s.vibrator = vibrator;
    platform::DeviceServices::Install(s);
  }
  void TearDown() override { engine::EngineReset::RunAll(); }
  std::vector<int> Lengths() const {
    std::vector<int> out;
    for (const auto& r : vibrator->records()) out.push_back(r.milliseconds);
    return out;
  }
  std::shared_ptr<platform::RecordingVibrator> vibrator = std::make_shared<platform::RecordingVibrator>();
};

TEST_F(UniVibrationTest, VibrateWithoutAnArgumentVibratesFor50Ms) {
  UniVibration::Vibrate();
  EXPECT_EQ(Lengths(), std::vector<int>{50});
}

TEST_F(UniVibrationTest, EachStrengthReachesTheServiceWithItsAndroidTime) {
  UniVibration::Vibrate(VibrationType::Short);
  UniVibration::Vibrate(VibrationType::Long);
  UniVibration::VibrateAndroid(VibrationType::Middle);
  EXPECT_EQ(Lengths(), (std::vector<int>{10, 250, 50}));
}

TEST_F(UniVibrationTest, AnUnknownStrengthAndTheIosPathDoNotVibrate) {
  UniVibration::Vibrate(static_cast<VibrationType>(7));
  UniVibration::VibrateIOS(VibrationType::Long);
  EXPECT_TRUE(Lengths().empty());
}

}  // namespace
}  // namespace Vorn
