// NetworkConfig: the asset's fields, the environment's entry and its cache, the URL with its host
// check, the key's environment override, and the device text.
#include "framework/network/network_config.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "tests/support/content_fixture.h"
#include "tests/support/engine_harness.h"

namespace KQ::Network {
namespace {

using Settings = NetworkConfig::NetworkTypeSettings;

const std::string kKey = "0123456789abcdef0123456789abcdef";

class NetworkConfigAssetTest : public ::testing::Test {
 protected:
  NetworkConfigAssetTest() : h({content.root()}) {}
  testing_support::ContentFixture content;
  testing_support::EngineHarness h;
};

TEST_F(NetworkConfigAssetTest, ReadsTheAssetWithEnumerationsAsNumbersOrNames) {
  content.Write("resources/KQ.Network.Config.json", R"({
    "isConnectServer": false, "networkType": "Staging", "timeoutSeconds": 7.5, "retryCount": 2,
    "settingList": [
      {"networkType": 0, "protocolType": 1, "hostName": "vm.example", "initialSharedKey": "vm-key"},
      {"networkType": "Staging", "protocolType": "Https", "hostName": "staging.example:8443", "initialSharedKey": "k"}
    ]})");
  auto config = NetworkConfig::Load();
  ASSERT_TRUE(config) << config.ErrorText();
  EXPECT_FALSE((*config)->IsConnectServer());
  EXPECT_EQ((*config)->Type(), NetworkType::Staging);
  EXPECT_FLOAT_EQ((*config)->TimeoutSeconds(), 7.5f);
  EXPECT_EQ((*config)->RetryCount(), 2);
  EXPECT_EQ(*(*config)->HostName(), "staging.example:8443");
  EXPECT_EQ(*(*config)->InitialApiUrl(), "Https://staging.example:8443/");
  EXPECT_EQ(h.log().CountErrors(), 0);
}

TEST_F(NetworkConfigAssetTest, AMissingAssetOrEntryIsOneErrorTextAndNoSecretIsLogged) {
  auto missing = NetworkConfig::Load();
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.ErrorText().find("KQ.Network.Config"), std::string::npos);

  content.Write("resources/KQ.Network.Config.json",
                R"({"networkType": 4, "settingList": [{"networkType": 0, "initialSharedKey": 12345}]})");
  auto config = NetworkConfig::Load();
  ASSERT_TRUE(config);
  EXPECT_EQ((*config)->CurrentNetworkSettings(), nullptr);
  for (const std::string& text : {(*config)->InitialSharedKey().ErrorText(), (*config)->InitialApiUrl().ErrorText()})
    EXPECT_NE(text.find("no entry for the environment Staging"), std::string::npos) << text;
  // A key of the wrong type is reported by name, never by value.
  EXPECT_TRUE(h.log().Contains("initialSharedKey", engine::LogLevel::Error));
  EXPECT_FALSE(h.log().Contains("12345"));
}

TEST(NetworkConfigTest, TheEntryIsCachedUntilInitialize) {
  const NetworkConfig config(true, NetworkType::Dev,
                             {Settings(NetworkType::VM, ProtocolType::Http, "vm", kKey),
                              Settings(NetworkType::Dev, ProtocolType::Http, "first", kKey),
                              Settings(NetworkType::Dev, ProtocolType::Https, "second", kKey)},
                             1, 0);
  const Settings* entry = config.CurrentNetworkSettings();
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->HostName(), "first") << "the first entry of the environment";
  EXPECT_EQ(config.CurrentNetworkSettings(), entry);
  config.Initialize();
  EXPECT_EQ(config.CurrentNetworkSettings()->HostName(), "first");
  const NetworkConfig copy = config;
  EXPECT_EQ(copy.CurrentNetworkSettings()->HostName(), "first") << "a copy's cache points into the copy";
  EXPECT_EQ(*config.InitialApiUrl(), "Http://first/") << "the member name, capital first letter";
}

TEST(NetworkConfigTest, HostsThatWouldChangeTheUrlAreRefused) {
  for (const char* host : {"game.example", "127.0.0.1:8080", "[::1]:80", "xn--bcher-kva.example"})
    EXPECT_EQ(NetworkConfig::HostNameProblem(host), "") << host;
  for (const char* host : {"", "a/b", "a?b", "a#b", "user@host", "a b", "a\tb", "a\r\nX: y", "a\x7F"}) {
    EXPECT_NE(NetworkConfig::HostNameProblem(host), "") << host;
    const NetworkConfig config(true, NetworkType::VM, {Settings(NetworkType::VM, ProtocolType::Http, host, kKey)}, 1,
                               0);
    EXPECT_FALSE(config.InitialApiUrl()) << host;
  }
}

TEST(NetworkConfigTest, TheEnvironmentVariableReplacesTheInitialKey) {
  const NetworkConfig config(true, NetworkType::VM, {Settings(NetworkType::VM, ProtocolType::Http, "h", "asset-key")},
                             1, 0);
  EXPECT_EQ(*config.InitialSharedKey(), "asset-key");
  setenv(NetworkConfig::InitialSharedKeyEnvironmentVariable, "from-the-environment", 1);
  EXPECT_EQ(*config.InitialSharedKey(), "from-the-environment");
  setenv(NetworkConfig::InitialSharedKeyEnvironmentVariable, "", 1);
  EXPECT_EQ(*config.InitialSharedKey(), "asset-key") << "an empty value does not count";
  unsetenv(NetworkConfig::InitialSharedKeyEnvironmentVariable);
}

TEST(NetworkConfigTest, DeviceCutsAtTheFirstDotAndDropsSpaces) {
  struct Case {
    const char* model;
    const char* device;
  };
  for (const Case& c : {Case{"iPhone14", "iPhone14"}, Case{"Pixel 7 Pro", "Pixel7Pro"},
                        Case{"SM-G991B.v2.x", "SM-G991B"}, Case{" Linux x86_64 ", "Linuxx86_64"}, Case{".hidden", ""}})
    EXPECT_EQ(NetworkConfig::DeviceFromModel(c.model), c.device) << c.model;
  EXPECT_EQ(NetworkConfig::Device().find_first_of(" ."), std::string::npos);
  EXPECT_EQ(NetworkConfig::Platform(), PlatformType::Others);
}

TEST(NetworkConfigTest, TheShippedConfigurationConnectsNowhere) {
  testing_support::EngineHarness h;
  auto config = NetworkConfig::Load();
  ASSERT_TRUE(config) << config.ErrorText();
  EXPECT_FALSE((*config)->IsConnectServer());
  ASSERT_NE((*config)->CurrentNetworkSettings(), nullptr);
  EXPECT_TRUE((*config)->InitialApiUrl());
  EXPECT_EQ((*config)->CurrentNetworkSettings()->InitialSharedKey(), "") << "no key ships in the content";
  EXPECT_EQ(h.log().CountErrors(), 0);
}

}  // namespace
}  // namespace KQ::Network

namespace KQ::Network {
namespace {

// The asset example in the module README is a real asset.
TEST(NetworkConfigReadmeTest, TheReadmeExampleLoadsWithoutComplaint) {
  std::ifstream in(std::string(VORN_SOURCE_DIR) + "/framework/network/README.md");
  const std::string readme((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t start = readme.find("```\n{");
  ASSERT_NE(start, std::string::npos);
  const size_t end = readme.find("```", start + 4);
  testing_support::ContentFixture content;
  content.Write("resources/KQ.Network.Config.json", readme.substr(start + 4, end - start - 4));
  testing_support::EngineHarness h({content.root()});
  auto config = NetworkConfig::Load();
  ASSERT_TRUE(config);
  EXPECT_EQ(*(*config)->InitialApiUrl(), "Http://127.0.0.1:8080/");
  EXPECT_EQ(h.log().lines().size(), 0u) << h.log().lines().front().text;
}

}  // namespace
}  // namespace KQ::Network
