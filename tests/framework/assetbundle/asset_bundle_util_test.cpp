// The asset-bundle configuration and the URLs made from it, per load type and platform; the
// configuration missing; late settings; and the subsystem's log lines.
#include "framework/assetbundle/asset_bundle_util.h"

#include <gtest/gtest.h>

#include "framework/assetbundle/asset_bundle_config.h"
#include "framework/assetbundle/asset_bundle_log.h"
#include "framework/assetbundle/custom_asset_bundle_manifest.h"
#include "framework/core/basic_config.h"
#include "tests/support/content_fixture.h"
#include "tests/support/engine_harness.h"

namespace {

using engine::LogLevel;
using KQ::AssetBundle::AssetBundleConfig;
using KQ::AssetBundle::AssetBundleLog;
using KQ::AssetBundle::AssetBundleUtil;
using KQ::AssetBundle::RuntimePlatform;
using testing_support::ContentFixture;
using testing_support::EngineHarness;

// Each test writes its configuration into the temporary content folder before it asks for a URL; a
// test that writes none meets the missing-configuration path.
class AssetBundleUtilTest : public ::testing::Test {
 protected:
  AssetBundleUtilTest() : h({content.root()}) {}
  void WriteConfig(const std::string& json) const { content.Write("resources/KQ.AssetBundle.Config.json", json); }
  // The extra text is spliced in before the closing brace, so it has to begin with a comma.
  void Network(const std::string& extra = "") const {
    WriteConfig(R"({"loadType": 0, "assetBundleFolderName": "ab", "defaultServerAddress": "s/",
                    "defaultAssetVersion": "1.0", "customManifestExtension": ".bin")" +
                extra + "}");
  }
  // Declared before h because the constructor passes content.root() to it: members are built in
  // this order and destroyed in reverse, so the folder outlives the engine.
  ContentFixture content;
  EngineHarness h;
};

TEST_F(AssetBundleUtilTest, NetworkUrlsFollowTheConfigurationAndPlatform) {
  Network();
  AssetBundleUtil::SetRunningPlatformForTesting(RuntimePlatform::Android);
  EXPECT_EQ(AssetBundleUtil::PlatformBaseUrl(), "s/ab/1.0/Android");
  // The platform folder goes into the middle of the manifest's name: Custom + Android + Manifest,
  // then the configured .bin.
  EXPECT_EQ(AssetBundleUtil::CustomManifestUrl(), "s/ab/1.0/Android/CustomAndroidManifest.bin");
  EXPECT_EQ(AssetBundleUtil::ResourceServerAddress(), "s/");
  // Bundle names are lower-cased in the URL; with no filenameExtension configured, nothing is
  // appended.
  EXPECT_EQ(AssetBundleUtil::BundleUrl("Stages/001-010"), "s/ab/1.0/Android/stages/001-010");
}

TEST_F(AssetBundleUtilTest, PlatformFoldersAndTheDesktopDefault) {
  struct Case {
    RuntimePlatform platform;
    const char* folder;
  };
  for (const Case& c : {Case{RuntimePlatform::IPhonePlayer, "iOS"}, Case{RuntimePlatform::Android, "Android"},
                        Case{RuntimePlatform::WebGLPlayer, "WebGL"}, Case{RuntimePlatform::OSXPlayer, "OSX"},
                        Case{RuntimePlatform::WindowsPlayer, "Windows"}, Case{RuntimePlatform::LinuxPlayer, "Linux"},
                        Case{RuntimePlatform::Other, ""}})
    EXPECT_EQ(AssetBundleUtil::GetPlatformFolderForAssetBundles(c.platform), c.folder);
  // Read before a platform is set for testing, so this is the default.
  EXPECT_EQ(AssetBundleUtil::PlatformFolderForAssetBundles(), "Linux");
  // Outside the table the folder is empty: the base URL ends in a slash.
  Network();
  AssetBundleUtil::SetRunningPlatformForTesting(RuntimePlatform::Other);
  EXPECT_EQ(AssetBundleUtil::PlatformBaseUrl(), "s/ab/1.0/");
  EXPECT_EQ(AssetBundleUtil::CustomManifestBaseName(), "CustomManifest");
}

TEST_F(AssetBundleUtilTest, AnEmptyRunTimeVersionFallsBackAndASetOneCountsBeforeTheUrlIsCached) {
  Network();
  // An empty version counts as not set, so the configuration's 1.0 is returned. Reading the
  // version does not fix the URL, so 2.5 still takes effect below.
  AssetBundleConfig::SetAssetVersion("");
  EXPECT_EQ(AssetBundleConfig::AssetVersion(), "1.0");
  AssetBundleConfig::SetAssetVersion("2.5");
  AssetBundleUtil::SetResourceServerAddress("http://h/");
  EXPECT_TRUE(h.log().lines().empty());
  EXPECT_EQ(AssetBundleUtil::PlatformBaseUrl(), "http://h/ab/2.5/Linux");
  // The first URL stays for the process; a late setting says so.
  AssetBundleConfig::SetAssetVersion("3.0");
  AssetBundleUtil::SetResourceServerAddress("http://other/");
  EXPECT_EQ(AssetBundleUtil::PlatformBaseUrl(), "http://h/ab/2.5/Linux");
  int warnings = 0;
  for (auto& line : h.log().lines()) warnings += line.level == LogLevel::Warning;
  // One warning for each late setter, the version and the server address.
  EXPECT_EQ(warnings, 2);
}

TEST_F(AssetBundleUtilTest, TheCacheLookupUsesTheTransferUrlWithItsExtension) {
  Network(R"(, "filenameExtension": ".bundle")");
  EXPECT_EQ(AssetBundleUtil::BundleUrl("UI/Title"), "s/ab/1.0/Linux/ui/title.bundle");
  // Cache entries are looked up by URL, so a lookup that left out .bundle would miss what the
  // transfer stored.
  EXPECT_EQ(AssetBundleUtil::CacheLookupUrl("UI/Title"), AssetBundleUtil::BundleUrl("UI/Title"));
}

TEST_F(AssetBundleUtilTest, LocalLoadTypesBuildFileAndStreamingUrls) {
  WriteConfig(R"({"loadType": 1, "assetBundleFolderName": "ab", "defaultAssetVersion": "1.0"})");
  EXPECT_EQ(AssetBundleUtil::GetAssetBundleUrl(), AssetBundleUtil::StreamingAssetsPath() + "/ab/1.0/Linux");
  WriteConfig(R"({"loadType": 2, "assetBundleFolderName": "ab", "defaultAssetVersion": "1.0"})");
  // The rewritten file counts only after the engine's held state is reset; the content root is
  // then set again before the next URL is asked for.
  engine::EngineReset::RunAll();
  engine::ContentPaths::SetRoot(content.root());
  // Load type 2 puts the version straight under the content root: the folder name ab appears only
  // in place of a final Assets component, which this root does not have.
  EXPECT_EQ(AssetBundleUtil::GetAssetBundleUrl(), "file://" + content.root().string() + "/1.0/Linux");
  WriteConfig(R"({"loadType": 7, "assetBundleFolderName": "ab"})");
  engine::EngineReset::RunAll();
  engine::ContentPaths::SetRoot(content.root());
  EXPECT_EQ(AssetBundleUtil::GetAssetBundleUrl(), "");
}

TEST_F(AssetBundleUtilTest, OnlyAFinalAssetsComponentIsReplaced) {
  WriteConfig(R"({"loadType": 2, "assetBundleFolderName": "Bundles", "defaultAssetVersion": "1"})");
  struct Case {
    std::string root, expected;
  };
  // Only a whole last component counts: /p/Assets becomes /p/Bundles, while MyAssets and an Assets
  // further up stay as they are and Bundles is not used.
  for (const Case& c :
       {Case{"/p/Assets", "file:///p/Bundles/1/Linux"}, Case{"/Assets/x/Assets", "file:///Assets/x/Bundles/1/Linux"},
        Case{"/p/MyAssets", "file:///p/MyAssets/1/Linux"}, Case{"/Assets/p", "file:///Assets/p/1/Linux"}}) {
    std::filesystem::create_directories(c.root.substr(0, 0) + content.root().string() + c.root + "/resources");
    // Each case gets its own copy of the configuration under its own root. Write takes a path
    // relative to the content folder, so substr(1) drops the leading slash.
    content.Write(c.root.substr(1) + "/resources/KQ.AssetBundle.Config.json",
                  R"({"loadType": 2, "assetBundleFolderName": "Bundles", "defaultAssetVersion": "1"})");
    engine::ContentPaths::SetRoot(content.root().string() + c.root);
    EXPECT_EQ(AssetBundleUtil::GetAssetBundleUrl(), "file://" + content.root().string() + c.expected.substr(7))
        << c.root;
  }
}

TEST_F(AssetBundleUtilTest, AMissingConfigurationGivesDefaultsOneErrorAndNoUrl) {
  EXPECT_EQ(AssetBundleConfig::GetLoadType(), KQ::AssetBundle::LoadType::Network);
  EXPECT_EQ(AssetBundleConfig::TimeOutSeconds(), 0.0f);
  EXPECT_EQ(AssetBundleConfig::FilenameExtension(), "");
  EXPECT_EQ(AssetBundleUtil::PlatformBaseUrl(), "");
  // The empty URL is not kept, so the configuration written further down can still supply a real
  // one in the same process.
  EXPECT_FALSE(AssetBundleUtil::IsPlatformBaseUrlCached());
  EXPECT_EQ(AssetBundleUtil::BundleUrl("a"), "");
  // Several getters have met the missing file by now, yet it is reported once.
  EXPECT_EQ(h.log().CountErrors(), 1);
  Network();
  EXPECT_EQ(AssetBundleUtil::PlatformBaseUrl(), "s/ab/1.0/Linux");
}

TEST_F(AssetBundleUtilTest, LogLinesHaveTheirFixedFormsInDebugMode) {
  KQ::BasicConfig::ForceDebugMode(true);
  AssetBundleLog::Succeeded("b", "a", false);
  AssetBundleLog::Succeeded("b", "a", true);
  AssetBundleLog::Succeeded("b", "", false);
  AssetBundleLog::Succeeded("b", "", true);
  AssetBundleLog::Error("Null", "b", "a");
  AssetBundleLog::Error("Ignore", "b", "");
  AssetBundleLog::Format("LoadManifest: {0}", "u");
  // The asset part, " - a", appears only when the asset name is not empty. The cached form is
  // spelt "Cached" with an asset and "cached" without one.
  const std::deque<std::string> expected{
      "Load Succeeded: b - a",          "Load Cached: b - a",           "Load Succeeded: b", "Load cached: b",
      "<color=red>Null: b - a</color>", "<color=red>Ignore: b</color>", "LoadManifest: u"};
  EXPECT_EQ(AssetBundleLog::Debug().Logs(), expected);
  EXPECT_EQ(AssetBundleLog::Debug().LogName(), "KQ.AssetBundle.AssetBundleLog");
  // The manifest read times its name hashes in debug mode.
  KQ::AssetBundle::CustomAssetBundleManifest m;
  m.Add("a", {}, engine::Hash128::OfText("a"), 0, false);
  // Building a manifest from bytes is what writes the timing line, and it goes to the basic log
  // object, not to AssetBundleLog.
  KQ::AssetBundle::CustomAssetBundleManifest read(m.ToBytes().Value());
  bool timed = false;
  // The duration varies from run to run, so only the form is checked: the prefix, a final ms and
  // no space, as in CreateFileNameHash:3ms.
  for (auto& line : KQ::KQDebug::basicLogObject().Logs())
    timed |= line.rfind("CreateFileNameHash:", 0) == 0 && line.ends_with("ms") && line.find(' ') == std::string::npos;
  EXPECT_TRUE(timed);
  AssetBundleLog::Clear();
  EXPECT_EQ(AssetBundleLog::Output(), "");
  // The checks above are EXPECTs, which do not leave the test, so debug mode is switched off even
  // after a failed one.
  KQ::BasicConfig::ForceDebugMode(false);
}

}  // namespace
