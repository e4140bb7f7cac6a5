// JsonSaveData: round trips with a fresh IV, the load errors and their recovery, failed saves,
// the key setting, and Delete.
#include "framework/save/json_save_data.h"

#include <gtest/gtest.h>

#include "engine/prefs/preference_store.h"
#include "tests/framework/save/save_test_record.h"

namespace KQTest {
namespace {

using engine::LogLevel;
using engine::PreferenceStore;

// True when one error line names the record and gives the reason.
bool LoggedLoadError(const testing_support::LogCapture& log, const std::string& reason) {
  for (const auto& line : log.lines())
    if (line.level >= LogLevel::Error && line.text.starts_with("Load Error: KQTest.Mixed: ") &&
        line.text.find(reason) != std::string::npos)
      return true;
  return false;
}

std::string StoredValue() { return PreferenceStore::Instance().GetString(Mixed::SaveDataKey()); }
void Store(const std::string& value) { PreferenceStore::Instance().SetString(Mixed::SaveDataKey(), value); }

Mixed Sample() {
  Mixed m;
  m.count = -7;
  m.big = 9007199254740993;
  m.flag = true;
  m.ratio = 0.25f;
  m.exact = 0.1;
  m.text = "Stufe \"7\" \xc3\xa9";
  return m;
}

TEST(JsonSaveDataTest, EmptyStoreLoadsAFreshRecordSilently) {
  StoreEnv env;
  EXPECT_FALSE(Mixed::IsExist());
  EXPECT_EQ(Mixed::Load(), Mixed());
  EXPECT_FALSE(Mixed::IsExist());
  EXPECT_EQ(env.h.log().lines().size(), 0u);
  EXPECT_EQ(Mixed::SaveDataKey(), KQ::SaveDataCodec::SlotKey("KQTest.Mixed"));
  EXPECT_EQ(Mixed::BlockByteSize, 16);
}

TEST(JsonSaveDataTest, StoresTheFieldsInDeclarationOrderWithANewIvEachSave) {
  StoreEnv env;
  const Mixed sample = Sample();
  EXPECT_EQ(sample.ToJson().dump(),
            R"({"count":-7,"big":9007199254740993,"flag":true,"ratio":0.25,"exact":0.1,"text":"Stufe \"7\" é"})");
  ASSERT_TRUE(sample.Save());
  const std::string first = StoredValue();
  ASSERT_TRUE(sample.Save());
  const std::string second = StoredValue();
  EXPECT_NE(first, second) << "a fresh IV on every save";
  const std::string key = KQ::SaveDataCodec::KeyText(kHashKey);
  EXPECT_EQ(KQ::SaveDataCodec::Decode(first, key), sample.ToJson().dump());
  EXPECT_EQ(KQ::SaveDataCodec::Decode(second, key), sample.ToJson().dump());
  EXPECT_TRUE(Mixed::IsExist());
  EXPECT_EQ(Mixed::Load(), sample);
  EXPECT_EQ(env.h.log().CountErrors(), 0);
}

TEST(JsonSaveDataTest, AbsentMembersKeepTheirDefaultsAndUnknownOnesAreIgnored) {
  StoreEnv env;
  Store(Sealed(R"({"later":[1,{"x":null}],"count":5,"text":null})"));
  Mixed expected;
  expected.count = 5;
  EXPECT_EQ(Mixed::Load(), expected);
  EXPECT_EQ(env.h.log().CountErrors(), 0);
}

TEST(JsonSaveDataTest, EveryLoadFailureLogsRemovesTheValueAndGivesAFreshRecord) {
  StoreEnv env;
  const std::pair<std::string, const char*> cases[] = {
      {"not base64!!", "not valid Base64"},
      {"QUJDREU=", "fewer than its 16-byte IV"},
      {"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAA==", "not whole 16-byte blocks"},
      {KQ::SaveDataCodec::Encode(Sample().ToJson().dump(), "fedcba9876543210", std::vector<uint8_t>(16, 3)), ""},
      {Sealed(""), "not JSON"},
      {Sealed("[1,2]"), "not an object"},
      {Sealed(R"({"count":"3"})"), "field 'count': expected a 32-bit integer"},
      {Sealed(R"({"count":2147483648})"), "field 'count': expected a 32-bit integer"},
      {Sealed(R"({"big":1.5})"), "field 'big': expected a 64-bit integer"},
      {Sealed(R"({"ratio":1e300})"), "field 'ratio': expected a finite number in float range"},
      {Sealed(R"({"flag":1})"), "field 'flag': expected true or false"},
      {Sealed(std::string(R"({"count":2})") + '\0' + R"({"count":3})"), "U+0000 inside"},
      {Sealed("{\"text\":\"\xff\"}"), "not JSON"},
      {Sealed(R"({"count":2)"), "not JSON"},
  };
  for (const auto& [value, reason] : cases) {
    env.h.log().Clear();
    Store(value);
    EXPECT_EQ(Mixed::Load(), Mixed()) << reason;
    EXPECT_TRUE(LoggedLoadError(env.h.log(), reason))
        << reason << (env.h.log().lines().empty() ? "" : ": " + env.h.log().lines().back().text);
    EXPECT_FALSE(Mixed::IsExist()) << reason;
  }
  for (const auto& line : env.h.log().lines()) EXPECT_EQ(line.text.find("0123456789abcdef"), std::string::npos);
}

TEST(JsonSaveDataTest, FailedSaveLogsAndKeepsTheLastGoodValue) {
  StoreEnv env;
  ASSERT_TRUE(Sample().Save());
  const std::string good = StoredValue();
  Mixed broken = Sample();
  broken.text = "\xff\xfe";  // not UTF-8, so it has no JSON text
  EXPECT_FALSE(broken.Save());
  EXPECT_TRUE(env.h.log().Contains("Save Error: KQTest.Mixed: ", LogLevel::Error));
  EXPECT_EQ(StoredValue(), good);
  EXPECT_EQ(Mixed::Load(), Sample());
}

// A build whose key setting is unusable must not destroy what a good build stored.
TEST(JsonSaveDataTest, UnusableKeySettingFailsLoadAndSaveButKeepsTheStoredValue) {
  const char* configs[] = {
      nullptr,  // no KQ.Basic.Config at all
      "{}",     // no encryptHashKey
      R"({"encryptHashKey": "short"})",
      R"({"encryptHashKey": "\u00e9\u00e9\u00e9\u00e90123456789ab"})",  // 20 bytes
  };
  for (const char* config : configs) {
    testing_support::ContentFixture content;
    if (config) content.Write("resources/KQ.Basic.Config.json", config);
    testing_support::EngineHarness h({content.root()});
    Store(Sealed(Sample().ToJson().dump()));
    const std::string stored = StoredValue();
    const std::string what = config ? config : "missing";

    EXPECT_EQ(Mixed::Load(), Mixed()) << what;
    EXPECT_TRUE(h.log().Contains("Load Error: KQTest.Mixed: ", LogLevel::Error)) << what;
    EXPECT_FALSE(Sample().Save()) << what;
    EXPECT_TRUE(h.log().Contains("Save Error: KQTest.Mixed: ", LogLevel::Error)) << what;
    EXPECT_EQ(StoredValue(), stored) << what;
  }
}

TEST(JsonSaveDataTest, DeleteRemovesTheValueButNotTheObjectsValues) {
  StoreEnv env;
  const Mixed sample = Sample();
  ASSERT_TRUE(sample.Save());
  sample.Delete();
  EXPECT_FALSE(Mixed::IsExist());
  EXPECT_EQ(sample, Sample());
  EXPECT_EQ(Mixed::Load(), Mixed());
  EXPECT_EQ(env.h.log().CountErrors(), 0);
}

}  // namespace
}  // namespace KQTest
