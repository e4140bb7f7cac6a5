// PackerObject: a MessagePack round trip into Update, and bytes that are not a packed record.
#include "framework/save/packer_object.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

class Profile : public PackerObject<Profile> {
 public:
  int32_t level = 0;
  std::string name;
  std::vector<float> scores;
  int updates = 0;
  MSGPACK_DEFINE(level, name, scores);

 protected:
  void Update(const Profile& data) override {
    level = data.level;
    name = data.name;
    scores = data.scores;
    ++updates;
  }
};

TEST(PackerObjectTest, DataRoundTripsThroughUpdate) {
  Profile source;
  source.level = 12;
  source.name = "Rin";
  source.scores = {1.5f, -2.0f};
  const std::vector<uint8_t> bytes = source.Data();
  // msgpack array of 3: fixarray, positive fixint 12, fixstr "Rin", fixarray of two float32.
  ASSERT_GE(bytes.size(), 6u);
  EXPECT_EQ(bytes[0], 0x93);
  EXPECT_EQ(bytes[1], 12);
  EXPECT_EQ(bytes[2], 0xa3);

  Profile target;
  ASSERT_TRUE(target.SetData(bytes));
  EXPECT_EQ(target.updates, 1);
  EXPECT_EQ(target.level, 12);
  EXPECT_EQ(target.name, "Rin");
  EXPECT_EQ(target.scores, source.scores);
  EXPECT_EQ(target.Data(), bytes);
}

TEST(PackerObjectTest, BytesThatAreNotOnePackedRecordChangeNothing) {
  Profile source;
  source.name = "x";
  std::vector<uint8_t> trailing = source.Data();
  trailing.push_back(0xc0);
  const std::vector<std::vector<uint8_t>> cases = {
      {},
      {0x92, 0x01, 0xa1},              // truncated
      {0x93, 0xa1, 'x', 0x01, 0x90},   // wrong member types
      {0xdd, 0xff, 0xff, 0xff, 0xff},  // claims 4 billion entries
      {0xdf, 0x7f, 0xff, 0xff, 0xff},  // claims 2 billion map pairs
      trailing,
  };
  for (const auto& bytes : cases) {
    Profile target;
    target.level = 5;
    EXPECT_FALSE(target.SetData(bytes));
    EXPECT_EQ(target.updates, 0);
    EXPECT_EQ(target.level, 5);
  }
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> byte(0, 255), length(0, 24);
  for (int i = 0; i < 2000; ++i) {
    std::vector<uint8_t> bytes(static_cast<size_t>(length(rng)));
    for (auto& b : bytes) b = static_cast<uint8_t>(byte(rng));
    Profile target;
    (void)target.SetData(bytes);  // must not crash or over-allocate; either outcome is fine
  }
}

}  // namespace
