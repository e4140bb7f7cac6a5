// TestAdScript: the words of the fill script, from the environment or the data folder.
#include "platform/ads/test_ad_script.h"

#include <array>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

#include "engine/core/file_io.h"
#include "engine/core/log.h"

namespace platform {
namespace {

constexpr std::array<std::pair<std::string_view, TestAdFill>, 5> kFillWords{{
    {"fill", TestAdFill::Fill},
    {"nofill", TestAdFill::NoFill},
    {"loadfail", TestAdFill::LoadFail},
    {"showfail", TestAdFill::ShowFail},
    {"slow", TestAdFill::Slow},
}};
constexpr std::string_view kRewardLateWord = "rewardlate";

bool IsSeparator(char c) { return c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

std::optional<TestAdScript> TestAdScript::Parse(std::string_view text, std::string* error) {
  TestAdScript script;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsSeparator(text[i])) ++i;
    size_t start = i;
    while (i < text.size() && !IsSeparator(text[i])) ++i;
    if (start == i) break;
    std::string_view word = text.substr(start, i - start);
    if (word == kRewardLateWord) {
      script.rewardAfterClose = true;
      continue;
    }
    bool known = false;
    for (const auto& [name, fill] : kFillWords) {
      if (word == name) {
        script.fill = fill;
        known = true;
      }
    }
    if (!known) {
      if (error) *error = "unknown word '" + std::string(word) + "'";
      return std::nullopt;
    }
  }
  return script;
}

TestAdScript TestAdScript::FromEnvironment(const std::filesystem::path& dataDir) {
  std::string text;
  std::string source;
  if (const char* env = std::getenv(kEnvironmentVariable); env && *env) {
    text = env;
    source = kEnvironmentVariable;
  } else {
    std::filesystem::path file = dataDir / kFileName;
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
      engine::Result<std::string> read = engine::ReadInputFile(file);
      if (!read) {
        engine::Log::Error("Test ads: " + read.ErrorText() + "; ads always fill");
        return {};
      }
      text = std::move(*read);
      source = file.string();
    }
  }
  if (source.empty()) return {};
  std::string error;
  auto script = Parse(text, &error);
  if (!script) {
    engine::Log::Error("Test ads: " + source + ": " + error + "; ads always fill");
    return {};
  }
  return *script;
}

std::string ToString(const TestAdScript& script) {
  std::string out;
  for (const auto& [name, fill] : kFillWords)
    if (fill == script.fill) out = std::string(name);
  if (script.rewardAfterClose) out += ",rewardlate";
  return out;
}

}  // namespace platform
