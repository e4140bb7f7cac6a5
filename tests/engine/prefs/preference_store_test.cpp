// What the preferences store keeps, forgets and brings back from its file.
#include "engine/prefs/preference_store.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/engine/prefs/temp_folder.h"

namespace engine {
namespace {

using test::TempFolder;

const std::vector<std::pair<std::string, std::string>>& Entries() {
  static const std::vector<std::pair<std::string, std::string>> entries = {
      {"volume", "0.75"},
      {"empty value", ""},
      {"", "empty key"},
      {"名前", "ロープ 🪢 ü"},
      {"quote'); DROP TABLE prefs; --", "value with 'quotes' and \"doubles\""},
      {std::string("nul\0inside", 10), std::string("a\0b", 3)},
      {"big", std::string(200000, 'x')},
  };
  return entries;
}

TEST(PreferenceStoreTest, ValuesRoundTripInMemoryAndThroughTheFile) {
  TempFolder folder;
  {
    PreferenceStore prefs;
    ASSERT_TRUE(prefs.Open(folder.path()));
    for (const auto& [key, value] : Entries()) prefs.SetString(key, value);
    for (const auto& [key, value] : Entries()) {
      EXPECT_TRUE(prefs.HasKey(key)) << key;
      EXPECT_EQ(prefs.GetString(key), value) << key;
    }
    EXPECT_TRUE(prefs.Flush());
  }
  PreferenceStore reopened;
  ASSERT_TRUE(reopened.Open(folder.path()));
  for (const auto& [key, value] : Entries()) {
    EXPECT_TRUE(reopened.HasKey(key)) << key;
    EXPECT_EQ(reopened.GetString(key), value) << key;
  }
  EXPECT_FALSE(reopened.HasKey("nul")) << "a key must not be cut at an embedded NUL";
}

TEST(PreferenceStoreTest, AbsentKeyReadsEmpty) {
  TempFolder folder;
  PreferenceStore prefs;
  ASSERT_TRUE(prefs.Open(folder.path()));
  prefs.SetString("present", "1");
  EXPECT_FALSE(prefs.HasKey("absent"));
  EXPECT_EQ(prefs.GetString("absent"), "");
  EXPECT_FALSE(prefs.HasKey("Present")) << "keys are case-sensitive";
}

TEST(PreferenceStoreTest, DeletedKeysStayDeletedAfterReopen) {
  TempFolder folder;
  PreferenceStore prefs;
  ASSERT_TRUE(prefs.Open(folder.path()));
  prefs.SetString("flushed", "1");
  prefs.SetString("kept", "2");
  ASSERT_TRUE(prefs.Flush());
  prefs.SetString("unflushed", "3");
  prefs.DeleteKey("flushed");
  prefs.DeleteKey("unflushed");
  prefs.DeleteKey("never there");
  EXPECT_FALSE(prefs.HasKey("flushed"));
  EXPECT_FALSE(prefs.HasKey("unflushed"));
  ASSERT_TRUE(prefs.Flush());

  ASSERT_TRUE(prefs.Open(folder.path()));
  EXPECT_FALSE(prefs.HasKey("flushed"));
  EXPECT_FALSE(prefs.HasKey("unflushed"));
  EXPECT_EQ(prefs.GetString("kept"), "2");
}

TEST(PreferenceStoreTest, DeleteAllThenSetKeepsOnlyTheNewKeys) {
  TempFolder folder;
  PreferenceStore prefs;
  ASSERT_TRUE(prefs.Open(folder.path()));
  prefs.SetString("a", "1");
  prefs.SetString("b", "2");
  ASSERT_TRUE(prefs.Flush());
  prefs.DeleteAll();
  EXPECT_FALSE(prefs.HasKey("a"));
  prefs.SetString("a", "1");  // the very value the file held before the clear
  ASSERT_TRUE(prefs.Flush());

  ASSERT_TRUE(prefs.Open(folder.path()));
  EXPECT_EQ(prefs.GetString("a"), "1");
  EXPECT_FALSE(prefs.HasKey("b"));
}

TEST(PreferenceStoreTest, LatestValueWins) {
  TempFolder folder;
  PreferenceStore prefs;
  ASSERT_TRUE(prefs.Open(folder.path()));
  prefs.SetString("stage", "1");
  ASSERT_TRUE(prefs.Flush());
  prefs.SetString("stage", "2");
  ASSERT_TRUE(prefs.Flush());
  prefs.SetString("stage", "3");
  prefs.SetString("stage", "2");  // back to what the file holds, after a change it has not seen
  prefs.SetString("other", "x");
  prefs.DeleteKey("other");
  prefs.SetString("other", "y");
  EXPECT_EQ(prefs.GetString("stage"), "2");
  ASSERT_TRUE(prefs.Flush());

  ASSERT_TRUE(prefs.Open(folder.path()));
  EXPECT_EQ(prefs.GetString("stage"), "2");
  EXPECT_EQ(prefs.GetString("other"), "y");
}

TEST(PreferenceStoreTest, CloseAndDestructionFlush) {
  TempFolder folder;
  {
    PreferenceStore prefs;
    ASSERT_TRUE(prefs.Open(folder.path()));
    prefs.SetString("closed", "1");
    prefs.Close();
    EXPECT_FALSE(prefs.IsPersistent());
    EXPECT_FALSE(prefs.HasKey("closed")) << "a closed store starts empty";

    ASSERT_TRUE(prefs.Open(folder.path()));
    EXPECT_EQ(prefs.GetString("closed"), "1");
    prefs.SetString("destroyed", "2");
  }
  PreferenceStore reopened;
  ASSERT_TRUE(reopened.Open(folder.path()));
  EXPECT_EQ(reopened.GetString("destroyed"), "2");
}

TEST(PreferenceStoreTest, OpenCreatesMissingFolders) {
  TempFolder folder;
  const auto nested = folder.path() / "a" / "b";
  PreferenceStore prefs;
  ASSERT_TRUE(prefs.Open(nested));
  EXPECT_TRUE(std::filesystem::is_regular_file(nested / PreferenceStore::kFileName));
}

TEST(PreferenceStoreTest, InstanceIsOneStoreThatClosingSaves) {
  TempFolder folder;
  PreferenceStore& instance = PreferenceStore::Instance();
  ASSERT_TRUE(instance.Open(folder.path()));
  PreferenceStore::Instance().SetString("shared", "yes");
  EXPECT_EQ(instance.GetString("shared"), "yes");
  instance.Close();

  PreferenceStore reopened;
  ASSERT_TRUE(reopened.Open(folder.path()));
  EXPECT_EQ(reopened.GetString("shared"), "yes");
}

}  // namespace
}  // namespace engine
