// The stored-value format: an independent vector, slot keys, key text rules and malformed values.
#include "framework/save/save_data_codec.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "framework/save/save_data_error.h"

namespace {

using KQ::SaveDataCodec;

// Made by an independent implementation of the format.
TEST(SaveDataCodecTest, WritesAndReadsTheIndependentVector) {
  const std::string json = R"({"stageNo":3,"lastMasterStageNo":0})";
  const std::string stored = "EBESExQVFhcYGRobHB0eH6IqxFfsOhe8FDZcMjEIdOqSVvRYuvf/rwrZKT2nZ5F43VGOHaid6wgL+Qlvk0iZ9g==";
  std::vector<uint8_t> iv(16);
  for (size_t i = 0; i < iv.size(); ++i) iv[i] = static_cast<uint8_t>(0x10 + i);
  const std::string key = SaveDataCodec::KeyText("0123456789abcdefXYZ");
  EXPECT_EQ(key, "0123456789abcdef");
  EXPECT_EQ(SaveDataCodec::Encode(json, key, iv), stored);
  EXPECT_EQ(SaveDataCodec::Decode(stored, key), json) << "the zero filling is dropped";
}

TEST(SaveDataCodecTest, WholeBlockTextGetsNoExtraBlock) {
  const std::string json = R"({"a":"0123456789abcdefghijklmn"})";  // 32 bytes
  ASSERT_EQ(json.size(), 32u);
  const std::vector<uint8_t> iv(16, 7);
  const std::string key = SaveDataCodec::KeyText("0123456789abcdef");
  const std::string stored = SaveDataCodec::Encode(json, key, iv);
  EXPECT_EQ(stored.size(), 64u) << "Base64 of 16 + 32 bytes";
  EXPECT_EQ(SaveDataCodec::Decode(stored, key), json);
}

TEST(SaveDataCodecTest, SlotKeyIsStandardBase64OfTheTypeName) {
  const std::pair<const char*, const char*> cases[] = {
      {"Vorn.UserSaveData", "Vm9ybi5Vc2VyU2F2ZURhdGE="},
      {"KQ.Network.NetworkSaveData", "S1EuTmV0d29yay5OZXR3b3JrU2F2ZURhdGE="},
      // RFC 4648 section 10, for every fill length.
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"\xfb\xff", "+/8="},
  };
  for (const auto& [name, key] : cases) EXPECT_EQ(SaveDataCodec::SlotKey(name), key) << name;
}

TEST(SaveDataCodecTest, KeyTextIsTheFirstSixteenUtf16UnitsAndMustBeAnAesKey) {
  struct Case {
    const char* hashKey;
    const char* keyText;  // null: SaveKeyError
  };
  const Case cases[] = {
      {"0123456789abcdef", "0123456789abcdef"},
      {"0123456789abcde", nullptr},  // 15 characters
      {"", nullptr},
      {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
       "01234567"
       "tail",  // 8 x "é" + 8 ASCII: 24 bytes
       "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
       "01234567"},
      {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
       "0123456789ab",
       nullptr},  // 20 bytes: no AES key
      // 4 emoji count 8 units (16 bytes) + 8 x "é" (16 bytes) = 32 bytes.
      {"\xf0\x9f\x98\x80\xf0\x9f\x98\x80\xf0\x9f\x98\x80\xf0\x9f\x98\x80"
       "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9!",
       "\xf0\x9f\x98\x80\xf0\x9f\x98\x80\xf0\x9f\x98\x80\xf0\x9f\x98\x80"
       "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"},
      // The cut halves the emoji's surrogate pair: the lone half becomes U+FFFD; 15 + 3 bytes.
      {"0123456789abcde\xf0\x9f\x98\x80", nullptr},
      {"0123456789abcd\xff"
       "efgh",
       nullptr},  // not UTF-8
  };
  for (const Case& c : cases) {
    if (c.keyText)
      EXPECT_EQ(SaveDataCodec::KeyText(c.hashKey), c.keyText) << c.hashKey;
    else
      EXPECT_THROW(SaveDataCodec::KeyText(c.hashKey), KQ::SaveKeyError) << c.hashKey;
  }
}

TEST(SaveDataCodecTest, MalformedValuesThrowSaveDataErrorWithTheReason) {
  const std::string key = "0123456789abcdef";
  const std::pair<const char*, const char*> cases[] = {
      {"not base64!!", "outside the alphabet"},
      {"QUJD RA=", "outside the alphabet"},  // whitespace is not accepted
      {"QUJDRA=", "not a multiple of four"},
      {"QU=DRA==", "misplaced"},  // "=" inside
      {"QUJDREU=", "5 bytes, fewer than its 16-byte IV"},
      {"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAA==", "6 bytes, not whole 16-byte blocks"},  // 16 + 6 bytes
  };
  for (const auto& [value, reason] : cases) {
    try {
      SaveDataCodec::Decode(value, key);
      ADD_FAILURE() << value << " decoded";
    } catch (const KQ::SaveDataError& e) {
      EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << value << ": " << e.what();
    }
  }
  EXPECT_EQ(SaveDataCodec::Decode("AAAAAAAAAAAAAAAAAAAAAA==", key), "") << "an IV alone holds no text";
}

}  // namespace
