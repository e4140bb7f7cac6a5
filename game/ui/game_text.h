// The game's own screen texts: their numbers in the text tables, and the language setting.
#pragma once

#include <string>
#include <string_view>

namespace Vorn {

/// Positions in the game's text tables ("Vorn.Text.<language>" in the resource folder).
enum class GameTextType {
  Clear = 0,
  Failed = 1,
  Start = 2,
  Next = 3,
  Retry = 4,
  Hint = 5,
  Fell = 6,
  HitByBall = 7,
  Stuck = 8,
  FailedNote = 9,
  FailedNoteNoVideo = 10,
  NoVideo = 11,
  Skip = 12,
  // The stage editor's own (game/editor).
  EditorRopeLoadLegend = 13,
  EditorRopeTorn = 14,
  EditorOpenTitle = 15,
  EditorOpenNotListed = 16,
  EditorLengthFrom = 17,
  EditorStrength = 18,
  EditorGridStep = 19,
  EditorResourceNameRule = 20,
};

/// The language of the game's screens. Main thread.
class GameText {
 public:
  /// The option `--language CODE` and the environment variable that stands in for it.
  static constexpr const char* kLanguageEnvironmentVariable = "VORN_LANGUAGE";
  /// The languages there are tables for.
  static constexpr std::string_view kLanguages[] = {"en", "ja"};

  static bool IsLanguage(std::string_view code);
  /// Makes the table of `code` the one in use. An unknown code, or a table the content lacks,
  /// keeps the configured table (KQ.Text.Config) and logs a warning; false then.
  static bool UseLanguage(const std::string& code);
};

}  // namespace Vorn
