// The stored verdict's file, its JSON and its pass rule.
#include "game/check/stage_search_verdict.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>

#include "engine/data/hash128.h"
#include "game/check/detail/check_json.h"

namespace Vorn {
namespace {

using nlohmann::ordered_json;

using check_json::Metres;
using check_json::ReadRopes;
using check_json::RopesJson;
using check_json::Rounded;

// Writes a stage's search verdict as JSON, reads it back and lists the reasons it fails the stage.
// Writer and reader spell out the same keys separately, so a key renamed in one must be renamed in
// the other, and files stored before that no longer parse. Reading is all or nothing: one missing
// or wrongly typed field discards the verdict. Judging works on the struct alone and matches wins
// to the solution through PinPairs, which puts the two names of a rope in order so that A>B and
// B>A count as one pair.
std::set<std::pair<std::string, std::string>> PinPairs(const std::vector<CheckRope>& ropes) {
  std::set<std::pair<std::string, std::string>> pairs;
  for (const auto& [a, b] : ropes) pairs.insert(a < b ? std::pair(a, b) : std::pair(b, a));
  return pairs;
}

// Checks the JSON type first because get<T>() throws on a mismatch, such as a string where a
// number belongs. *out is written only when the result is true.
template <class T>
bool Read(const ordered_json& j, const char* key, T* out) {
  auto it = j.find(key);
  if (it == j.end()) return false;
  if constexpr (std::is_same_v<T, bool>) {
    if (!it->is_boolean()) return false;
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!it->is_string()) return false;
  } else {
    if (!it->is_number()) return false;
  }
  *out = it->get<T>();
  return true;
}

}  // namespace

std::filesystem::path StageSearchVerdictPath(const std::filesystem::path& contentRoot, const std::string& stage) {
  return contentRoot / "verdicts" / (stage + ".json");
}

std::string StageFileHash(std::string_view templateBytes) { return engine::Hash128::OfText(templateBytes).ToString(); }

std::string StageSearchVerdictJson(const StageSearchVerdict& v) {
  ordered_json j;
  j["stage"] = v.stage;
  j["stageHash"] = v.stageHash;
  j["simulationVersion"] = v.simulationVersion;
  j["bothWays"] = v.bothWays;
  j["solution"] = RopesJson(v.solution);
  // Costs are rounded on writing, so a verdict read back is judged by its rounded lengths, not by
  // the exact sums of the search.
  j["solutionCost"] = Rounded(v.solutionCost);
  j["setsPlayed"] = v.setsPlayed;
  j["largestSet"] = v.largestSet;
  ordered_json wins = ordered_json::array();
  for (const FoundRopeSet& w : v.wins) wins.push_back({{"ropes", RopesJson(w.ropes)}, {"cost", Rounded(w.cost)}});
  j["wins"] = std::move(wins);
  ordered_json replays = ordered_json::array();
  for (const ReplayOutcome& r : v.replays) {
    ordered_json o;
    o["replay"] = r.label;
    // Null marks an undecided replay; the parser turns it back into decided = false.
    o["result"] = !r.decided ? ordered_json(nullptr) : ordered_json(r.won ? "won" : "lost");
    o["frame"] = r.frame;
    replays.push_back(std::move(o));
  }
  j["replays"] = std::move(replays);
  return j.dump(1) + "\n";
}

std::optional<StageSearchVerdict> ParseStageSearchVerdictJson(std::string_view text) {
  // The last argument turns exceptions off: malformed text gives a discarded value, which is no
  // object, so the next line rejects it.
  const ordered_json j = ordered_json::parse(text, nullptr, false);
  if (!j.is_object()) return std::nullopt;
  StageSearchVerdict v;
  if (!Read(j, "stage", &v.stage) || !Read(j, "stageHash", &v.stageHash) ||
      !Read(j, "simulationVersion", &v.simulationVersion) || !Read(j, "bothWays", &v.bothWays) ||
      !Read(j, "solutionCost", &v.solutionCost) || !Read(j, "setsPlayed", &v.setsPlayed) ||
      !Read(j, "largestSet", &v.largestSet) || !j.contains("solution") || !ReadRopes(j["solution"], &v.solution))
    return std::nullopt;
  if (!j.contains("wins") || !j["wins"].is_array() || !j.contains("replays") || !j["replays"].is_array())
    return std::nullopt;
  for (const auto& w : j["wins"]) {
    FoundRopeSet s;
    if (!w.is_object() || !w.contains("ropes") || !ReadRopes(w["ropes"], &s.ropes) || !Read(w, "cost", &s.cost))
      return std::nullopt;
    v.wins.push_back(std::move(s));
  }
  for (const auto& r : j["replays"]) {
    ReplayOutcome o;
    if (!r.is_object() || !Read(r, "replay", &o.label) || !Read(r, "frame", &o.frame) || !r.contains("result"))
      return std::nullopt;
    const auto& result = r["result"];
    // Only "won", "lost" and null are accepted. Null leaves decided and won at their false
    // defaults.
    if (result.is_string() && (result == "won" || result == "lost")) {
      o.decided = true;
      o.won = result == "won";
    } else if (!result.is_null()) {
      return std::nullopt;
    }
    v.replays.push_back(std::move(o));
  }
  return v;
}

// The sizes are compared too because PinPairs merges repeats: {A>B, B>A} has the same pairs as
// {A>B} but is not that solution.
bool IsSolutionSet(const std::vector<CheckRope>& ropes, const std::vector<CheckRope>& solution) {
  return ropes.size() == solution.size() && PinPairs(ropes) == PinPairs(solution);
}

std::vector<std::string> SearchVerdictReasons(const StageSearchVerdict& v, float margin) {
  std::vector<std::string> reasons;
  for (const FoundRopeSet& w : v.wins) {
    if (IsSolutionSet(w.ropes, v.solution)) continue;
    const bool fewer = w.ropes.size() < v.solution.size();
    // With a solution of 14.3 and a margin of 1.0, a win at 13.0 is reported and one at 13.8 is
    // not. A set of fewer ropes is reported whatever it costs.
    const bool cheaper = w.cost < v.solutionCost - margin;
    if (!fewer && !cheaper) continue;
    reasons.push_back("a " + std::string(fewer ? "set of fewer ropes" : "cheaper set") + " wins: " +
                      RopeSetText(w.ropes, w.cost) + " against the solution's " +
                      RopeSetText(v.solution, v.solutionCost));
  }
  // An undecided replay fails the stage just as a lost one does; only the wording differs.
  for (const ReplayOutcome& r : v.replays)
    if (!r.won)
      reasons.push_back("the solution " + std::string(r.decided ? "lost" : "was not decided") + " when replayed with " +
                        r.label);
  return reasons;
}

std::string RopeSetText(const std::vector<CheckRope>& ropes, float cost) {
  std::string out;
  for (const auto& [a, b] : ropes) out += (out.empty() ? "" : ", ") + a + ">" + b;
  if (ropes.empty()) out = "no rope";
  return out + " (" + Metres(cost) + ")";
}

}  // namespace Vorn
