// The table and the JSON lines of the checker's report.
#include "game/check/check_report.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "game/check/detail/check_json.h"

namespace Vorn {
namespace {

using check_json::Metres;
using check_json::ReadRopes;
using check_json::RopesJson;
using check_json::Rounded;
using nlohmann::ordered_json;

std::string Outcome(const StageRunVerdict& v) {
  if (!v.decided) return "undecided";
  return std::string(v.won ? "won" : "lost") + " f" + std::to_string(v.frame);
}

std::string Pad(std::string s, size_t width) {
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

bool ReadStrings(const ordered_json& j, std::vector<std::string>* out) {
  if (!j.is_array()) return false;
  for (const auto& s : j) {
    if (!s.is_string()) return false;
    out->push_back(s.get<std::string>());
  }
  return true;
}

}  // namespace

std::string FormatCheckTable(const std::vector<StageVerdict>& verdicts,
                             const std::vector<std::string>& masterProblems) {
  std::string out;
  for (const std::string& p : masterProblems) out += "master: " + p + "\n";
  out += " No  Stage         Verdict  Solution        Spent   Left    Other runs\n";
  int passed = 0;
  for (const StageVerdict& s : verdicts) {
    const std::vector<std::string> reasons = s.Reasons();
    if (reasons.empty()) ++passed;
    char no[16];
    std::snprintf(no, sizeof no, "%3d", s.stageNo);
    std::string line = std::string(s.stageNo > 0 ? no : "  -") + "  " + Pad(s.name, 13) + " " +
                       Pad(reasons.empty() ? "pass" : "FAIL", 8) + " ";
    const StageRunVerdict* solution = nullptr;
    std::string others;
    for (const StageRunVerdict& v : s.runs) {
      if (v.run.kind == StageRunKind::Solution) {
        solution = &v;
        continue;
      }
      others += (others.empty() ? "" : ", ") + v.run.Label(s.solution) + " " + Outcome(v);
    }
    if (solution)
      line += Pad(Outcome(*solution), 15) + " " + Pad(Metres(solution->ropeSpent), 7) + " " +
              Pad(Metres(solution->ropeLeft), 7) + " ";
    else
      line += Pad("not played", 15) + " " + Pad("-", 7) + " " + Pad("-", 7) + " ";
    line += others;
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line + "\n";
    for (const std::string& r : reasons) out += "       - " + r + "\n";
  }
  const int failed = static_cast<int>(verdicts.size()) - passed;
  out += std::to_string(verdicts.size()) + (verdicts.size() == 1 ? " stage: " : " stages: ") + std::to_string(passed) +
         " passed, " + std::to_string(failed) + " failed";
  if (!masterProblems.empty())
    out += "; the master has " + std::to_string(masterProblems.size()) +
           (masterProblems.size() == 1 ? " problem" : " problems");
  return out + "\n";
}

std::string StageVerdictJson(const StageVerdict& s) {
  ordered_json j;
  j["stage"] = s.name;
  j["stageNo"] = s.stageNo;
  const std::vector<std::string> reasons = s.Reasons();
  j["pass"] = reasons.empty();
  j["reasons"] = reasons;
  j["problems"] = s.problems;
  j["solution"] = RopesJson(s.solution);
  ordered_json runs = ordered_json::array();
  for (const StageRunVerdict& v : s.runs) {
    ordered_json r;
    r["run"] = v.run.Label(s.solution);
    r["kind"] = ToString(v.run.kind);
    r["leftOut"] = v.run.leftOut >= 0 ? ordered_json(v.run.leftOut) : ordered_json(nullptr);
    r["ropes"] = RopesJson(v.run.ropes);
    r["decided"] = v.decided;
    r["result"] = v.decided ? ordered_json(v.won ? "won" : "lost") : ordered_json(nullptr);
    r["frame"] = v.frame;
    r["ropesLaid"] = v.ropesLaid;
    r["ropeSpent"] = Rounded(v.ropeSpent);
    r["ropeLeft"] = Rounded(v.ropeLeft);
    r["errors"] = v.errors;
    runs.push_back(std::move(r));
  }
  j["runs"] = std::move(runs);
  // Stage errors may carry any bytes a template held; never fail the report over them.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string MasterProblemsJson(const std::vector<std::string>& problems) {
  ordered_json j;
  j["master"] = true;
  j["pass"] = problems.empty();
  j["problems"] = problems;
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<StageVerdict> ParseStageVerdictJson(std::string_view line) {
  const ordered_json j = ordered_json::parse(line, nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("stage") || !j["stage"].is_string()) return std::nullopt;
  try {
    StageVerdict s;
    s.name = j.at("stage").get<std::string>();
    s.stageNo = j.at("stageNo").get<int>();
    if (!ReadStrings(j.at("problems"), &s.problems) || !ReadRopes(j.at("solution"), &s.solution)) return std::nullopt;
    for (const auto& r : j.at("runs")) {
      StageRunVerdict v;
      if (!ParseStageRunKind(r.at("kind").get<std::string>(), &v.run.kind)) return std::nullopt;
      v.run.leftOut = r.at("leftOut").is_null() ? -1 : r.at("leftOut").get<int>();
      if (!ReadRopes(r.at("ropes"), &v.run.ropes) || !ReadStrings(r.at("errors"), &v.errors)) return std::nullopt;
      v.decided = r.at("decided").get<bool>();
      v.won = v.decided && r.at("result").get<std::string>() == "won";
      v.frame = r.at("frame").get<long>();
      v.ropesLaid = r.at("ropesLaid").get<int>();
      v.ropeSpent = r.at("ropeSpent").get<float>();
      v.ropeLeft = r.at("ropeLeft").get<float>();
      s.runs.push_back(std::move(v));
    }
    return s;
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
}

}  // namespace Vorn
