// Damaged and hostile stored values: random bytes, random Base64, truncations and single-character
// changes of a good value never crash Load, and always end in a readable record or a removed value.
#include <gtest/gtest.h>

#include <random>

#include "engine/prefs/preference_store.h"
#include "tests/framework/save/save_test_record.h"

namespace KQTest {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

class SaveFuzzTest : public ::testing::Test {
 protected:
  // Loads `value` and checks the one invariant: an error removes it, success leaves it stored.
  void LoadChecked(const std::string& value) {
    env.h.log().Clear();
    engine::PreferenceStore::Instance().SetString(Mixed::SaveDataKey(), value);
    Mixed::Load();
    const bool failed = env.h.log().Contains("Load Error: KQTest.Mixed: ", engine::LogLevel::Error);
    EXPECT_EQ(env.h.log().CountErrors(), failed ? 1 : 0);
    if (failed)
      EXPECT_FALSE(Mixed::IsExist()) << value;
    else
      EXPECT_TRUE(value.empty() || Mixed::IsExist()) << value;
    ++(failed ? failures : successes);
  }

  StoreEnv env;
  std::mt19937 rng{20240611};
  int failures = 0;
  int successes = 0;
};

TEST_F(SaveFuzzTest, RandomBytesAndRandomBase64) {
  std::uniform_int_distribution<int> length(0, 160), byte(0, 255), digit(0, 63);
  for (int i = 0; i < 400; ++i) {
    std::string raw(static_cast<size_t>(length(rng)), '\0');
    for (char& c : raw) c = static_cast<char>(byte(rng));
    LoadChecked(raw);
    std::string base64(static_cast<size_t>(length(rng)) / 4 * 4, 'A');
    for (char& c : base64) c = kAlphabet[digit(rng)];
    LoadChecked(base64);
  }
  EXPECT_GT(failures, 700);
}

TEST_F(SaveFuzzTest, TruncationsAndChangedCharactersOfAGoodValue) {
  Mixed sample;
  sample.text = "a longer text, so that the value spans several cipher blocks";
  const std::string good = Sealed(sample.ToJson().dump());
  for (size_t n = 0; n < good.size(); ++n) LoadChecked(good.substr(0, n));
  std::uniform_int_distribution<size_t> where(0, good.size() - 3);  // keep the "=" fill
  std::uniform_int_distribution<int> digit(0, 63);
  for (int i = 0; i < 400; ++i) {
    std::string changed = good;
    changed[where(rng)] = kAlphabet[digit(rng)];
    LoadChecked(changed);
  }
  LoadChecked(good);
  EXPECT_EQ(Mixed::Load(), sample);
}

}  // namespace
}  // namespace KQTest
