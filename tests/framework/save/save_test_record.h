// A record holding every value type the save store keeps, and a booted engine with a known key.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "framework/save/json_save_data.h"
#include "tests/support/content_fixture.h"
#include "tests/support/engine_harness.h"

namespace KQTest {

class Mixed : public KQ::JsonSaveData<Mixed> {
 public:
  static constexpr std::string_view FullTypeName = "KQTest.Mixed";
  static constexpr auto Fields() {
    return std::tuple{KQ::Field("count", &Mixed::count), KQ::Field("big", &Mixed::big),
                      KQ::Field("flag", &Mixed::flag),   KQ::Field("ratio", &Mixed::ratio),
                      KQ::Field("exact", &Mixed::exact), KQ::Field("text", &Mixed::text)};
  }
  // Non-zero defaults, so a fresh record is told apart from a loaded one.
  int32_t count = 1;
  int64_t big = -1;
  bool flag = false;
  float ratio = 0.5f;
  double exact = 0.0;
  std::string text = "fresh";

  friend bool operator==(const Mixed& a, const Mixed& b) { return a.ToJson() == b.ToJson(); }
};

inline constexpr const char* kHashKey = "0123456789abcdefXYZ";
inline const std::string kConfig = R"({"encryptHashKey": "0123456789abcdefXYZ"})";

/// A booted engine (temporary data folder) whose KQ.Basic.Config is `config`.
struct StoreEnv {
  explicit StoreEnv(const std::string& config = kConfig) : h({content.root()}) {
    content.Write("resources/KQ.Basic.Config.json", config);
  }
  testing_support::ContentFixture content;
  testing_support::EngineHarness h;
};

/// A stored value made with the test key and a fixed IV.
inline std::string Sealed(std::string_view json) {
  const uint8_t iv[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  return KQ::SaveDataCodec::Encode(json, KQ::SaveDataCodec::KeyText(kHashKey), iv);
}

}  // namespace KQTest
