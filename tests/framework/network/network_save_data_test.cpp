// NetworkSaveData in the save store: written, read back with sqlite3 and openssl as the store's
// own format, and deleted.
#include "framework/network/network_save_data.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "engine/prefs/preference_store.h"
#include "tests/support/content_fixture.h"
#include "tests/support/engine_harness.h"

namespace KQ::Network {
namespace {

// 16 ASCII characters and more: the first 16 are the AES-128 key.
const std::string kHashKey = "0123456789abcdefXYZ";

// Runs a command line through the shell and returns what it wrote to standard output. A pipe that
// cannot be opened gives an empty string, and the exit status is not looked at, so a failing tool
// shows only as wrong or missing text.
std::string Shell(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {};
  std::string out;
  char buf[4096];
  size_t n = 0;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
  pclose(pipe);
  return out;
}

class NetworkSaveDataTest : public ::testing::Test {
 protected:
  NetworkSaveDataTest() : h({content.root()}) {
    // Written after the harness has been built on this folder, so the configuration has to be in
    // place before a test first uses the store's key.
    content.Write("resources/KQ.Basic.Config.json", R"({"encryptHashKey": ")" + kHashKey + R"("})");
  }
  // Declared before the harness, whose constructor needs the folder's path.
  testing_support::ContentFixture content;
  testing_support::EngineHarness h;
};

TEST_F(NetworkSaveDataTest, TheStoredValueOpensWithTheToolsAndDeleteRemovesIt) {
  // The record is found only under this exact name; another one would leave accounts already
  // stored out of reach.
  EXPECT_EQ(NetworkSaveData::SaveDataKey(), "S1EuTmV0d29yay5OZXR3b3JrU2F2ZURhdGE=");
  NetworkSaveData record;
  record.SetUUID("6f1c2d3e-0000-4000-8000-000000000001");
  record.SetUserId("u-42");
  record.SetPassword("p@ss");
  ASSERT_TRUE(record.Save());

  // The store's file, read by sqlite3; the value opened by base64 and openssl (zero filling, no padding).
  const std::string db = (h.dataDir() / engine::PreferenceStore::kFileName).string();
  const std::string key = "'" + NetworkSaveData::SaveDataKey() + "'";
  // The first 16 characters of kHashKey in hex, 0 to 9 as 30 to 39 and a to f as 61 to 66; XYZ is
  // cut off.
  const std::string keyHex = "30313233343536373839616263646566";
  // The decoded value is a 16-byte IV followed by the cipher text, which starts at byte 17. The
  // JSON has 81 bytes and is filled with 15 zeros to 96, a multiple of the 16-byte block; the
  // final tr removes them.
  const std::string opened =
      Shell("sqlite3 '" + db + "' \"SELECT value FROM prefs WHERE key = " + key + "\" | base64 -d > '" +
            (h.dataDir() / "v").string() + "' && head -c 16 '" + (h.dataDir() / "v").string() +
            "' | od -An -tx1 | tr -d ' \\n' > '" + (h.dataDir() / "iv").string() + "' && tail -c +17 '" +
            (h.dataDir() / "v").string() + "' | openssl enc -d -aes-128-cbc -nopad -K " + keyHex + " -iv $(cat '" +
            (h.dataDir() / "iv").string() + "') | tr -d '\\000'");
  EXPECT_EQ(opened, R"({"uuid":"6f1c2d3e-0000-4000-8000-000000000001","userId":"u-42","password":"p@ss"})");

  const NetworkSaveData loaded = NetworkSaveData::Load();
  EXPECT_EQ(loaded.UUID(), record.UUID());
  EXPECT_EQ(loaded.UserId(), "u-42");
  EXPECT_EQ(loaded.Password(), "p@ss");
  EXPECT_TRUE(loaded.IsEntry());

  // Delete can be called on a const record, since it removes the stored entry and not the values
  // held in memory.
  loaded.Delete();
  EXPECT_FALSE(NetworkSaveData::IsExist());
  // A separate process reads the file, so the removal must already be written when Delete returns.
  EXPECT_EQ(Shell("sqlite3 '" + db + "' \"SELECT count(*) FROM prefs WHERE key = " + key + "\""), "0\n")
      << "gone from the file too";
  EXPECT_EQ(h.log().CountErrors(), 0);
}

TEST(NetworkSaveDataEntryTest, AnAccountNeedsBothUserIdAndPassword) {
  struct Case {
    const char* userId;
    const char* password;
    bool entry;
  };
  // Nothing is saved here: IsEntry looks only at the record's two fields, and one of them alone is
  // not enough.
  for (const Case& c : {Case{"", "", false}, Case{"u", "", false}, Case{"", "p", false}, Case{"u", "p", true}}) {
    NetworkSaveData record;
    record.SetUserId(c.userId);
    record.SetPassword(c.password);
    EXPECT_EQ(record.IsEntry(), c.entry) << c.userId << "/" << c.password;
  }
}

}  // namespace
}  // namespace KQ::Network
