// How the desktop test network fills and fails, chosen by whoever runs the game or a test.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// What every load and show of the test network does.
enum class TestAdFill {
  Fill,      ///< every load fills, every show plays
  NoFill,    ///< every load fails with "no fill"
  LoadFail,  ///< every load fails with a network error
  ShowFail,  ///< loads fill, every show fails
  Slow,      ///< loads fill after several seconds instead of about one
};

/// The test network's script. Written as words separated by commas or spaces:
/// `fill`, `nofill`, `loadfail`, `showfail`, `slow` (the last of these wins) and `rewardlate`
/// (the reward is granted after the rewarded video's closed event instead of before it).
struct TestAdScript {
  TestAdFill fill = TestAdFill::Fill;
  bool rewardAfterClose = false;

  /// Environment variable read first; then the file of that name in the data folder.
  static constexpr const char* kEnvironmentVariable = "VORN_ADS";
  static constexpr const char* kFileName = "test-ads.txt";

  /// Parses the words; nullopt with *error naming the first unknown word.
  static std::optional<TestAdScript> Parse(std::string_view text, std::string* error);
  /// The script of VORN_ADS when set and not empty, else of `<dataDir>/test-ads.txt` when it
  /// exists, else always fill. A script that does not parse logs an error and means always fill.
  static TestAdScript FromEnvironment(const std::filesystem::path& dataDir);
};

/// The script's words, for logs ("nofill,rewardlate").
std::string ToString(const TestAdScript& script);

}  // namespace platform
