// ReviewManager: the store page goes to the URL opener and nowhere else.
#include "game/services/review_manager.h"

#include <gtest/gtest.h>

#include "engine/core/engine_reset.h"
#include "game/model/define.h"
#include "platform/device/device_services.h"
#include "platform/device/recording_url_opener.h"

namespace Vorn {
namespace {

TEST(ReviewManagerTest, ShowRequestReviewOpensTheAndroidStorePage) {
  engine::EngineReset::RunAll();
  auto opener = std::make_shared<platform::RecordingUrlOpener>();
  platform::DeviceServices s;
  s.urlOpener = opener;
  platform::DeviceServices::Install(s);
  ReviewManager::Instance().ShowRequestReview();
  ASSERT_EQ(opener->opened().size(), 1u);
  EXPECT_EQ(opener->opened()[0], Define::ANDROID_STORE_URL);
  EXPECT_EQ(opener->opened()[0], "https://play.google.com/store/apps/details?id=com.kq.vorn");
  engine::EngineReset::RunAll();
}

}  // namespace
}  // namespace Vorn
