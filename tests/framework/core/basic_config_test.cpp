// KQ.Basic.Config through the configuration-asset pattern: found by name, defaults, bad fields,
// the hash-key override, and null when missing.
#include "framework/core/basic_config.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/content_fixture.h"
#include "tests/support/engine_harness.h"

namespace {

using engine::LogLevel;
using testing_support::ContentFixture;
using testing_support::EngineHarness;

class BasicConfigTest : public ::testing::Test {
 protected:
  BasicConfigTest() : h({content.root()}) { unsetenv(KQ::BasicConfig::HashKeyEnvironmentVariable); }
  ~BasicConfigTest() override { unsetenv(KQ::BasicConfig::HashKeyEnvironmentVariable); }
  void WriteConfig(const std::string& json) const { content.Write("resources/KQ.Basic.Config.json", json); }
  ContentFixture content;
  EngineHarness h;
};

TEST_F(BasicConfigTest, MissingAssetGivesNullWithoutAMessageAndIsLookedForAgain) {
  EXPECT_EQ(KQ::BasicConfig::Instance(), nullptr);
  EXPECT_TRUE(h.log().lines().empty());
  WriteConfig(R"({"isDebugMode": true})");
  ASSERT_NE(KQ::BasicConfig::Instance(), nullptr);
  EXPECT_TRUE(KQ::BasicConfig::Instance()->IsDebugMode());
}

TEST_F(BasicConfigTest, ReadsEveryFieldOnceAndKeepsTheAsset) {
  WriteConfig(R"({
    "iOSGpuList": [{"level": 2, "gpuName": "Apple A1[5-9]", "modelNumber": 0}],
    "androidGpuList": [{"level": 1, "gpuName": "Adreno", "modelNumber": 630}, {"gpuName": "Mali"}],
    "isProduction": true, "isSandBox": true, "isDebugMode": true,
    "buildVersion": "1.2.3", "encryptHashKey": "0123456789abcdefXYZ", "buildNumber": "42"
  })");
  const auto config = KQ::BasicConfig::Instance();
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(config->IOSGpuList(), (std::vector<KQ::GpuData>{{KQ::PerformanceLevel::High, "Apple A1[5-9]", 0}}));
  EXPECT_EQ(config->AndroidGpuList(), (std::vector<KQ::GpuData>{{KQ::PerformanceLevel::Medium, "Adreno", 630},
                                                                {KQ::PerformanceLevel::Low, "Mali", 0}}));
  EXPECT_TRUE(config->IsProduction());
  EXPECT_TRUE(config->IsSandBox());
  EXPECT_TRUE(config->IsDebugMode());
  EXPECT_EQ(config->BuildVersion(), "1.2.3");
  EXPECT_EQ(config->EncryptHashKey(), "0123456789abcdefXYZ");
  EXPECT_EQ(config->BuildNumber(), "42");
  EXPECT_EQ(h.log().lines().size(), 0u);

  WriteConfig(R"({"isDebugMode": false})");
  EXPECT_EQ(KQ::BasicConfig::Instance(), config) << "loaded once, not re-read on every use";
}

TEST_F(BasicConfigTest, AbsentFieldsTakeTheNewAssetDefaults) {
  WriteConfig("{}");
  const auto config = KQ::BasicConfig::Instance();
  ASSERT_NE(config, nullptr);
  EXPECT_TRUE(config->IOSGpuList().empty());
  EXPECT_FALSE(config->IsProduction());
  EXPECT_FALSE(config->IsSandBox());
  EXPECT_FALSE(config->IsDebugMode());
  EXPECT_EQ(config->BuildVersion(), "");
  EXPECT_EQ(config->EncryptHashKey(), "");
  EXPECT_EQ(config->BuildNumber(), "");
}

TEST_F(BasicConfigTest, BadFieldsAreNamedWithoutTheirValuesAndDefaulted) {
  WriteConfig(R"({"isDebugMode": "yes", "encryptHashKey": 1234567890123456789, "isSandbox": true,
                  "iOSGpuList": [{"level": 7, "gpuName": "X"}, 3]})");
  const auto config = KQ::BasicConfig::Instance();
  ASSERT_NE(config, nullptr);
  EXPECT_FALSE(config->IsDebugMode());
  EXPECT_EQ(config->EncryptHashKey(), "");
  ASSERT_EQ(config->IOSGpuList().size(), 1u);
  EXPECT_EQ(config->IOSGpuList()[0].level, KQ::PerformanceLevel::Low);
  EXPECT_TRUE(h.log().Contains("KQ.Basic.Config: field 'isDebugMode'", LogLevel::Error));
  EXPECT_TRUE(h.log().Contains("field 'encryptHashKey': expected a string", LogLevel::Error));
  EXPECT_TRUE(h.log().Contains("iOSGpuList[0]: field 'level'", LogLevel::Error));
  EXPECT_TRUE(h.log().Contains("field 'iOSGpuList[1]': expected an object", LogLevel::Error));
  EXPECT_TRUE(h.log().Contains("unknown field 'isSandbox'", LogLevel::Warning));
  EXPECT_FALSE(h.log().Contains("1234567890123456789"));
}

TEST_F(BasicConfigTest, NonObjectAssetGivesNullWithAnError) {
  WriteConfig("[1, 2]");
  EXPECT_EQ(KQ::BasicConfig::Instance(), nullptr);
  EXPECT_TRUE(h.log().Contains("'KQ.Basic.Config' is not a JSON object", LogLevel::Error));
}

TEST_F(BasicConfigTest, EnvironmentReplacesTheHashKeyOnlyWhenNonEmpty) {
  WriteConfig(R"({"encryptHashKey": "from-the-content-file"})");
  setenv(KQ::BasicConfig::HashKeyEnvironmentVariable, "", 1);
  ASSERT_NE(KQ::BasicConfig::Instance(), nullptr);
  EXPECT_EQ(KQ::BasicConfig::Instance()->EncryptHashKey(), "from-the-content-file");

  // Another content folder means the asset is loaded again, now with the variable set.
  ContentFixture other;
  other.Write("resources/KQ.Basic.Config.json", R"({"encryptHashKey": "from-the-content-file"})");
  EngineHarness second({other.root()});
  setenv(KQ::BasicConfig::HashKeyEnvironmentVariable, "from-the-build-environment", 1);
  ASSERT_NE(KQ::BasicConfig::Instance(), nullptr);
  EXPECT_EQ(KQ::BasicConfig::Instance()->EncryptHashKey(), "from-the-build-environment");
  EXPECT_FALSE(second.log().Contains("from-the-build-environment"));
}

TEST(BasicConfigContentTest, TheShippedAssetHasAUsableKey) {
  unsetenv(KQ::BasicConfig::HashKeyEnvironmentVariable);
  EngineHarness h({std::filesystem::path(VORN_SOURCE_DIR) / "content"});
  const auto config = KQ::BasicConfig::Instance();
  ASSERT_NE(config, nullptr);
  EXPECT_GE(config->EncryptHashKey().size(), 16u);
  EXPECT_EQ(h.log().CountErrors(), 0);
}

}  // namespace
