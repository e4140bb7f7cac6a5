// The `vorn-jsondiff` tool: the keys two JSON documents do not share, or their line diff, in
// terminal colours on a terminal and with plain markers otherwise.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/file_io.h"
#include "framework/network/json_diff_analyzer.h"

namespace {

using KQ::Network::JsonDiffAnalyzer;
using KQ::Network::JsonObject;

// Reads two JSON objects, drops the keys that differ from session to session, and lets the
// analyser compare either the keys or the full text. Both comparisons give the same colour-tagged
// string, which Render turns into terminal colours or line markers. Render also notices whether a
// marked segment occurred, and that alone decides between exit codes 0 and 1. Bad usage,
// unreadable files and exceptions from parsing or comparing end with 2.
constexpr int kExitDifferent = 1;
constexpr int kExitTrouble = 2;
// Documents of the server API are small; anything this big is not one.
constexpr std::uintmax_t kMaxInputBytes = 16u << 20;

const char* const kUsage =
    "usage: vorn-jsondiff A.json B.json [--lines]\n"
    "\n"
    "Compares two JSON objects, leaving out the session and account keys of their \"data\"\n"
    "objects. By default lists the keys only one side has (\"-\": only in A, \"+\": only in B);\n"
    "with --lines, the line diff of both documents with their keys sorted.\n"
    "Marks on a terminal: cyan only in A, magenta only in B; otherwise lines start with \"- \",\n"
    "\"+ \" or two spaces.\n"
    "exit codes: 0 no difference, 1 different, 2 bad usage or unreadable input.\n";

// Fills problem only when it returns nothing.
std::optional<std::string> ReadInput(const std::string& path, std::string& problem) {
  engine::Result<std::string> text = engine::ReadInputFile(path, kMaxInputBytes);
  if (!text) {
    problem = text.ErrorText();
    return std::nullopt;
  }
  // Moves the text out, so that a file of up to 16 MiB is not copied.
  return std::move(*text);
}

// The analyser's colour tags as the terminal shows them: "<color=NAME>text</color>\n" segments.
std::string Render(std::string_view tagged, bool terminal, bool& different) {
  constexpr std::string_view kOpen = "<color=", kClose = "</color>\n";
  std::string out;
  while (!tagged.empty()) {
    const std::size_t nameEnd = tagged.find('>');
    const std::size_t close = tagged.find(kClose);
    if (!tagged.starts_with(kOpen) || nameEnd == std::string_view::npos || close == std::string_view::npos) {
      out += tagged;  // not our markup: pass it on as it is
      break;
    }
    const std::string_view color = tagged.substr(kOpen.size(), nameEnd - kOpen.size());
    // For "<color=cyan>a\nb</color>\n" nameEnd is 11 and close is 15, so color is the 4 characters
    // from 7 on and text the 3 characters from 12 on, "a\nb".
    const std::string_view text = tagged.substr(nameEnd + 1, close - nameEnd - 1);
    tagged.remove_prefix(close + kClose.size());
    const bool removed = color == "cyan", added = color == "magenta";
    // Stays true once set, so a later unmarked segment cannot hide an earlier difference. The
    // caller has to start it at false.
    different = different || removed || added;
    // On a terminal one pair of escape codes encloses the whole segment, even when it spans
    // several lines.
    if (terminal) {
      out += removed ? "\x1b[36m" : added ? "\x1b[35m" : "";
      out += text;
      out += removed || added ? "\x1b[0m\n" : "\n";
      continue;
    }
    // Without colours each line needs its own marker, so a cyan "a\nb" becomes "- a\n- b\n".
    const char* marker = removed ? "- " : added ? "+ " : "  ";
    std::size_t start = 0;
    do {
      const std::size_t end = text.find('\n', start);
      out += marker;
      out += text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
      out += '\n';
      // After the last line start is set past text.size() to end the loop. A start equal to the
      // size still gets a round, so an empty text or one ending in a newline yields a line with
      // the marker alone.
      start = end == std::string_view::npos ? text.size() + 1 : end + 1;
    } while (start <= text.size());
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> files;
  bool lines = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--lines")
      lines = true;
    else if (arg.starts_with("--")) {
      // Only two dashes make an option; a word such as "-x" is taken as a file name.
      std::fprintf(stderr, "vorn-jsondiff: unknown option %s\n%s", argv[i], kUsage);
      return kExitTrouble;
    } else
      files.emplace_back(arg);
  }
  if (files.size() != 2) {
    std::fprintf(stderr, "vorn-jsondiff: give two files\n%s", kUsage);
    return kExitTrouble;
  }

  std::string tagged;
  try {
    // Index 0 is A and index 1 is B, in the order given, which fixes which side the marks stand
    // for.
    JsonObject documents[2];
    for (int i = 0; i < 2; ++i) {
      std::string problem;
      const std::optional<std::string> text = ReadInput(files[i], problem);
      if (!text) {
        std::fprintf(stderr, "vorn-jsondiff: %s\n", problem.c_str());
        return kExitTrouble;
      }
      documents[i] = JsonDiffAnalyzer::ParseObject(*text);
      // Done for both documents before either kind of comparison, so two captures from different
      // sessions can still count as equal.
      JsonDiffAnalyzer::ExcludeEssentialParam(documents[i]);
    }
    tagged = lines ? JsonDiffAnalyzer::Diff(documents[0].dump(), documents[1].dump())
                   : JsonDiffAnalyzer::ToColoredString(JsonDiffAnalyzer::DiffKey(documents[0], documents[1]));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vorn-jsondiff: %s\n", e.what());
    return kExitTrouble;
  }
  bool different = false;
  const std::string out = Render(tagged, isatty(STDOUT_FILENO) == 1, different);
  // Written by length rather than as a C string, so a zero byte in the text would not cut the
  // output short.
  std::fwrite(out.data(), 1, out.size(), stdout);
  return different ? kExitDifferent : 0;
}
