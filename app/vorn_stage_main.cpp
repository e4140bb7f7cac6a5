// The `vorn-stage` tool: checks the stages (each played headless in the real main game), searches
// their rope sets, takes pictures of them, and rewrites them through the editor's saving code.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bundle/asset_bundle.h"
#include "engine/core/content_paths.h"
#include "engine/core/file_io.h"
#include "engine/core/log.h"
#include "engine/core/simulation_version.h"
#include "game/check/check_report.h"
#include "game/check/check_session.h"
#include "game/check/stage_checker.h"
#include "game/check/stage_master_check.h"
#include "game/check/stage_search_verdict.h"
#include "game/check/stage_snapshot_player.h"
#include "game/check/stage_solver.h"
#include "game/check/temp_folder.h"
#include "game/editor/stage_document.h"
#include "game/editor/stage_saver.h"
#include "game/stage/master_data_manager.h"
#include "game/stage/served_stages.h"
#include "game/stage/stage_name.h"
#include "platform/process/processes.h"

namespace {

using Vorn::StageVerdict;

constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

const char* const kUsage =
    "usage: vorn-stage check [--json] [--jobs N] [--margin M] [--content-dir DIR] [--stage-file FILE]\n"
    "                        [--asset-server URL [--asset-version V]] [NAME...]\n"
    "       vorn-stage solve [--store] [--both-ways] [--no-replays] [--jobs N] [--margin M] [--content-dir DIR]\n"
    "                        [--stage-file FILE] [NAME...]\n"
    "       vorn-stage shot NAME|--stage-file FILE out.png [--solved [--after N] | --title] [--size WxH]\n"
    "                       [--content-dir DIR] [--asset-server URL ...]\n"
    "       vorn-stage format [--check] [--content-dir DIR] [NAME...]\n"
    "\n"
    "check   plays each stage of the master (or the named ones) headless in the main game: its\n"
    "        recorded solution must win; no rope, and the solution with any one rope left out,\n"
    "        must lose. Also refuses a master not numbered 1..N, a missing template, a stage\n"
    "        without start point, goal or pins, an empty rope-strength table or a strength\n"
    "        below 1, a solution naming pins that do not exist, and a first view or goal zoom\n"
    "        that would show past the drawn scenery on some screen shape.\n"
    "        A master stage also needs its stored search verdict (content/verdicts/NAME.json) made\n"
    "        for its file as it is and for this simulation version: it fails when a set of fewer\n"
    "        ropes, or one more than --margin (default 1.0) cheaper than the solution, wins, or a\n"
    "        perturbed replay of the solution lost; a missing or stale verdict fails the stage\n"
    "        (the stage is searched again to say what a new one would hold).\n"
    "        --json prints one object per stage per line; --jobs runs that many stages at once\n"
    "        (default: the processors this process may use); --stage-file checks one template\n"
    "        file on its own, outside the master; --asset-server checks the stages as that\n"
    "        server serves them (its master and stage bundles, as `vorn --asset-server` plays\n"
    "        them), every session fetching them afresh. Neither asks for a stored verdict.\n"
    "solve   searches the rope sets of each stage of the master (or the named ones): every set of\n"
    "        pins within the single-rope limit and the budget, one size after another, a set\n"
    "        holding a smaller winning set left out; each rope laid from the pin nearer the\n"
    "        character's start (--both-ways: both ways round). It lists every winning set with\n"
    "        its cost, replays the solution under a hand's and a window's differences\n"
    "        (--no-replays: not), and fails a stage as check does. --store writes each stage's\n"
    "        verdict to content/verdicts/ (stages whose search had problems are not written).\n"
    "shot    writes a picture of the stage on the in-game screen before any rope is laid\n"
    "        (--title: on the title screen); --solved at the moment the solution's run is\n"
    "        decided, --after N frames later; --size: the picture's size (default 1334x750).\n"
    "format  rewrites the stages of the master (or the named ones) and their master entries\n"
    "        through the editor's saving code and prints the files that changed; --check writes\n"
    "        nothing and fails when any file would change.\n"
    "\n"
    "exit codes: 0 all passed (format: done, or nothing would change), 1 a stage or the master\n"
    "failed (format --check: a file would change; a stage could not be formatted), 2 bad usage or\n"
    "the tool could not run.\n";

int Usage(const std::string& problem) {
  std::fprintf(stderr, "vorn-stage: %s\n%s", problem.c_str(), kUsage);
  return kExitUsage;
}

struct Args {
  std::string command;
  bool json = false;
  bool solved = false;
  bool title = false;
  int framesAfter = 0;
  int width = 1334, height = 750;
  bool checkOnly = false;
  int jobs = 0;
  std::string contentDir;
  std::string stageFile;
  std::string assetServer;
  std::string assetVersion;
  int run = -1;
  bool store = false;
  bool bothWays = false;
  bool replays = true;
  float margin = Vorn::kDefaultCheaperMargin;
  std::vector<std::string> sets;
  std::vector<int> replayIndices;
  std::vector<std::string> positional;
};

// Parses everything after the command word; nullopt after printing the usage problem.
std::optional<Args> Parse(int argc, char** argv, int* exitCode) {
  Args a;
  a.command = argv[1];
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](const char* name) -> std::optional<std::string> {
      if (i + 1 >= argc) {
        *exitCode = Usage(std::string(name) + " needs a value");
        return std::nullopt;
      }
      return std::string(argv[++i]);
    };
    if (arg == "--json") {
      a.json = true;
    } else if (arg == "--solved") {
      a.solved = true;
    } else if (arg == "--title") {
      a.title = true;
    } else if (arg == "--after") {
      auto v = value("--after");
      if (!v) return std::nullopt;
      char* end = nullptr;
      const long n = std::strtol(v->c_str(), &end, 10);
      if (v->empty() || *end != '\0' || n < 0 || n > 36000) {
        *exitCode = Usage("--after takes a number of frames from 0 to 36000");
        return std::nullopt;
      }
      a.framesAfter = static_cast<int>(n);
    } else if (arg == "--size") {
      auto v = value("--size");
      if (!v) return std::nullopt;
      int w = 0, h = 0;
      char tail = 0;
      if (std::sscanf(v->c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 16 || h < 16 || w > 4096 || h > 4096) {
        *exitCode = Usage("--size takes WxH, each from 16 to 4096");
        return std::nullopt;
      }
      a.width = w;
      a.height = h;
    } else if (arg == "--check") {
      a.checkOnly = true;
    } else if (arg == "--jobs") {
      auto v = value("--jobs");
      if (!v) return std::nullopt;
      char* end = nullptr;
      const long n = std::strtol(v->c_str(), &end, 10);
      if (v->empty() || *end != '\0' || n < 1 || n > 256) {
        *exitCode = Usage("--jobs takes a number from 1 to 256");
        return std::nullopt;
      }
      a.jobs = static_cast<int>(n);
    } else if (arg == "--content-dir") {
      auto v = value("--content-dir");
      if (!v) return std::nullopt;
      a.contentDir = *v;
    } else if (arg == "--stage-file") {
      auto v = value("--stage-file");
      if (!v) return std::nullopt;
      a.stageFile = *v;
    } else if (arg == "--store") {
      a.store = true;
    } else if (arg == "--both-ways") {
      a.bothWays = true;
    } else if (arg == "--no-replays") {
      a.replays = false;
    } else if (arg == "--margin") {
      auto v = value("--margin");
      if (!v) return std::nullopt;
      char* end = nullptr;
      const double m = std::strtod(v->c_str(), &end);
      if (v->empty() || *end != '\0' || !(m >= 0.0 && m <= 100.0)) {
        *exitCode = Usage("--margin takes a length from 0 to 100");
        return std::nullopt;
      }
      a.margin = static_cast<float>(m);
    } else if (arg == "--set") {  // for the tool's own children
      auto v = value("--set");
      if (!v) return std::nullopt;
      a.sets.push_back(*v);
    } else if (arg == "--replay") {  // for the tool's own children
      auto v = value("--replay");
      if (!v) return std::nullopt;
      const int k = std::atoi(v->c_str());
      if (k < 0 || static_cast<size_t>(k) >= Vorn::PerturbedReplays().size()) {
        *exitCode = Usage("--replay takes a replay's index");
        return std::nullopt;
      }
      a.replayIndices.push_back(k);
    } else if (arg == "--asset-server" || arg == "--asset-version") {
      auto v = value(arg.c_str());
      if (!v) return std::nullopt;
      std::string& slot = arg == "--asset-server" ? a.assetServer : a.assetVersion;
      if (!slot.empty() || v->empty()) {
        *exitCode = Usage(arg + " takes one value, once");
        return std::nullopt;
      }
      slot = *v;
    } else if (arg == "--run") {  // for the tool's own children
      auto v = value("--run");
      if (!v) return std::nullopt;
      a.run = std::atoi(v->c_str());
    } else if (arg.size() > 1 && arg[0] == '-') {
      *exitCode = Usage("unknown option " + arg);
      return std::nullopt;
    } else {
      a.positional.push_back(arg);
    }
  }
  return a;
}

std::optional<std::string> NameProblem(const std::string& name) {
  const engine::Result<void> checked = Vorn::CheckStageName(name);
  return checked ? std::nullopt : std::optional<std::string>(checked.ErrorText());
}

Vorn::StageCheckOptions CheckOptions(const Args& a) {
  Vorn::StageCheckOptions o;
  o.contentRoot = a.contentDir;
  o.onlyRun = a.run;
  o.assetServer = a.assetServer;
  o.assetVersion = a.assetVersion;
  return o;
}

// The child's work: one stage, its verdict as one JSON line on standard output.
int CheckOne(const Args& a) {
  // The verdict carries the error lines; the parent's terminal gets the report only.
  engine::Log::SetStderrEnabled(false);
  const Vorn::StageSource source =
      a.stageFile.empty() ? Vorn::StageSource::Named(a.positional.at(0)) : Vorn::StageSource::File(a.stageFile);
  StageVerdict v = Vorn::CheckStage(source, CheckOptions(a));
  std::printf("%s\n", Vorn::StageVerdictJson(v).c_str());
  std::fflush(stdout);
  return v.Passed() ? 0 : kExitFailed;
}

// The served text of a stage template, from the first open bundle that holds it.
std::optional<std::string> ServedTemplateText(const std::string& name) {
  for (const engine::AssetBundleHandle& b : Vorn::ServedStages::OpenBundles()) {
    engine::AssetBundle* bundle = b.Get();
    if (!bundle || !bundle->Contains("Stage/" + name)) continue;
    if (auto text = bundle->LoadAsset<std::string>("Stage/" + name)) return **text;
  }
  return std::nullopt;
}

// The master and its check, read in a session of their own. With an asset server, the master is
// the served one, a template counts as there when a served bundle holds it, and *served gets the
// served templates' texts (the plans are read from those, not from the content's files).
bool ReadMaster(const Args& a, Vorn::StageMasterCheck* check, std::string* error,
                std::filesystem::path* contentRoot = nullptr, std::map<std::string, std::string>* served = nullptr) {
  engine::Log::SetStderrEnabled(false);
  Vorn::CheckSession::Options o;
  o.contentRoot = a.contentDir;
  o.assetServer = a.assetServer;
  o.assetVersion = a.assetVersion;
  Vorn::CheckSession session(o);
  engine::Log::SetStderrEnabled(true);
  Vorn::MasterDataManager* master = session.IsBooted() ? Vorn::MasterDataManager::Instance() : nullptr;
  if (!master) {
    *error = a.assetServer.empty() ? "the stage master could not be read"
                                   : "the stages served by " + a.assetServer + " could not be read";
    for (const std::string& e : session.errorLines()) *error += "\n  " + e;
    return false;
  }
  std::map<std::string, std::string> texts;
  if (!a.assetServer.empty())
    for (const Vorn::StageMaster::Param& p : master->GetStageMaster())
      if (auto text = ServedTemplateText(p.ResourceName())) texts[p.ResourceName()] = std::move(*text);
  *check = Vorn::CheckStageMaster(master->GetStageMaster(), engine::ContentPaths::Addressables() / "Stage",
                                  [&texts](const std::string& name) { return texts.count(name) > 0; });
  if (contentRoot) *contentRoot = engine::ContentPaths::Root();
  if (served) *served = std::move(texts);
  return true;
}

std::optional<std::string> ReadBytes(const std::filesystem::path& file);
void JudgeStoredVerdicts(const Args& a, const std::string& self, std::vector<StageVerdict>* verdicts);

// One stage of a check: what is known before the play, and where its runs come from.
struct StageJob {
  StageVerdict verdict;
  /// The arguments naming the stage for a child (empty: not played, its problems are known).
  std::vector<std::string> stageArgs;
  /// How many runs its plan has, each played by a child of its own; 0 when unknown (one child
  /// then plays them all).
  int runs = 0;
  /// A master stage's entry, for reading its plan when the runs are spread over children.
  std::optional<Vorn::StageMaster::Param> entry;
};

// The number of runs of a stage's plan, from its recorded solution as the editor reads it; 0
// when the template cannot be read (its child then finds out why).
int PlannedRuns(const std::optional<Vorn::StageDocument>& doc) {
  if (!doc) return 0;
  std::vector<Vorn::CheckRope> ropes;
  for (const Vorn::SolutionRope& r : doc->Solution()) ropes.emplace_back(r.from, r.to);
  return static_cast<int>(Vorn::PlanStageRuns(ropes).size());
}

// The verdict in the last line of a child's output that holds one.
std::optional<StageVerdict> VerdictOf(const platform::ChildResult& result) {
  std::vector<std::string_view> lines;
  const std::string_view out = result.output;
  for (size_t start = 0; start < out.size();) {
    const size_t nl = out.find('\n', start);
    const size_t stop = nl == std::string_view::npos ? out.size() : nl;
    lines.push_back(out.substr(start, stop - start));
    start = stop + 1;
  }
  for (auto it = lines.rbegin(); it != lines.rend(); ++it)
    if (!it->empty())
      if (auto v = Vorn::ParseStageVerdictJson(*it)) return v;
  return std::nullopt;
}

int Check(const Args& a, const std::string& self) {
  for (const std::string& n : a.positional)
    if (auto p = NameProblem(n)) return Usage(*p);
  if (!a.stageFile.empty() && !a.positional.empty()) return Usage("--stage-file takes no stage names");

  std::vector<std::string> masterProblems;
  std::vector<StageJob> stages;
  std::filesystem::path root;
  std::map<std::string, std::string> servedTexts;
  if (!a.stageFile.empty()) {
    StageJob j;
    j.verdict.name = Vorn::StageSource::File(a.stageFile).DisplayName();
    j.stageArgs = {"--stage-file", a.stageFile};
    std::string error;
    if (auto text = ReadBytes(a.stageFile))
      j.runs = PlannedRuns(
          Vorn::StageDocument::FromText(*text, Vorn::StageMaster::Param(0, j.verdict.name, "", false), &error));
    stages.push_back(std::move(j));
  } else {
    Vorn::StageMasterCheck master;
    std::string error;
    if (!ReadMaster(a, &master, &error, &root, &servedTexts)) {
      std::fprintf(stderr, "vorn-stage: %s\n", error.c_str());
      return kExitUsage;
    }
    // The master as a whole is judged when every stage is checked.
    if (a.positional.empty()) masterProblems = master.problems;
    std::map<std::string, bool> named;
    for (const std::string& n : a.positional) named[n] = false;
    for (const auto& e : master.entries) {
      const std::string& name = e.param.ResourceName();
      if (!a.positional.empty()) {
        auto it = named.find(name);
        if (it == named.end() || it->second) continue;
        it->second = true;
      }
      StageJob j;
      j.verdict.name = name;
      j.verdict.stageNo = e.param.StageNo();
      j.verdict.problems = e.problems;
      if (e.problems.empty()) {
        j.stageArgs = {name};
        j.entry = e.param;
      }
      stages.push_back(std::move(j));
    }
    for (const auto& [name, found] : named) {
      if (found) continue;
      StageJob j;
      j.verdict.name = name;
      j.verdict.problems.push_back("the stage master has no entry for '" + name + "'");
      stages.push_back(std::move(j));
    }
  }

  // With fewer stages than processes, one child per run: every stage's solution first (the
  // longest runs), then the next runs, so the processes stay busy to the end. With enough stages
  // to fill them, one child per stage, which saves a process start per run. (stage, run) per
  // command; run -1 plays the whole plan.
  const int parallel = a.jobs > 0 ? a.jobs : platform::SystemProcesses().AvailableCores();
  size_t playable = 0;
  for (const StageJob& j : stages) playable += j.stageArgs.empty() ? 0 : 1;
  if (playable >= static_cast<size_t>(parallel)) {
    for (StageJob& j : stages) j.runs = 0;
  } else {
    // Few stages: read each one's plan, with the entry the master gave (the master is parsed once,
    // however long it is). A long master needs no plans at all.
    std::string error;
    for (StageJob& j : stages) {
      if (!j.entry) continue;
      auto text = servedTexts.find(j.entry->ResourceName());
      j.runs = PlannedRuns(text == servedTexts.end() ? Vorn::StageDocument::Load(root, *j.entry, &error)
                                                     : Vorn::StageDocument::FromText(text->second, *j.entry, &error));
    }
  }
  std::vector<std::vector<std::string>> commands;
  std::vector<std::pair<size_t, int>> owners;
  int most = 1;
  for (const StageJob& j : stages) most = std::max(most, j.runs);
  for (int run = 0; run < most; ++run) {
    for (size_t i = 0; i < stages.size(); ++i) {
      const StageJob& j = stages[i];
      if (j.stageArgs.empty() || (j.runs == 0 && run > 0) || (j.runs > 0 && run >= j.runs)) continue;
      std::vector<std::string> argv{self, "check-one"};
      if (!a.contentDir.empty()) argv.insert(argv.end(), {"--content-dir", a.contentDir});
      if (!a.assetServer.empty()) argv.insert(argv.end(), {"--asset-server", a.assetServer});
      if (!a.assetVersion.empty()) argv.insert(argv.end(), {"--asset-version", a.assetVersion});
      argv.insert(argv.end(), {"--run", std::to_string(j.runs == 0 ? -1 : run)});
      argv.insert(argv.end(), j.stageArgs.begin(), j.stageArgs.end());
      commands.push_back(std::move(argv));
      owners.emplace_back(i, run);
    }
  }
  const std::vector<platform::ChildResult> results = platform::SystemProcesses().RunAll(commands, parallel);

  // Each stage's verdict: the first run's child says what the stage is (its problems, its
  // solution); the others add their run, in plan order.
  std::vector<std::vector<const platform::ChildResult*>> byStage(stages.size());
  for (size_t c = 0; c < results.size(); ++c) {
    auto& slot = byStage[owners[c].first];
    if (slot.size() <= static_cast<size_t>(owners[c].second)) slot.resize(static_cast<size_t>(owners[c].second) + 1);
    slot[static_cast<size_t>(owners[c].second)] = &results[c];
  }
  std::vector<StageVerdict> verdicts;
  for (size_t i = 0; i < stages.size(); ++i) {
    StageVerdict v = std::move(stages[i].verdict);
    const auto& children = byStage[i];
    std::optional<StageVerdict> first = children.empty() ? std::nullopt : VerdictOf(*children[0]);
    if (!children.empty() && !first) {
      v.problems.push_back("the check of this stage ended without a verdict (exit code " +
                           std::to_string(children[0]->exitCode) + ")");
    } else if (first) {
      first->stageNo = v.stageNo;
      v = std::move(*first);
      for (size_t run = 1; run < children.size() && v.problems.empty(); ++run) {
        std::optional<StageVerdict> more = VerdictOf(*children[run]);
        if (!more || more->runs.size() != 1) {
          v.problems.push_back("run " + std::to_string(run + 1) + " of this stage ended without a verdict (exit code " +
                               std::to_string(children[run]->exitCode) + ")");
          continue;
        }
        v.runs.push_back(std::move(more->runs.front()));
      }
    }
    verdicts.push_back(std::move(v));
  }

  // Verdicts are stored beside the built-in content: a served stage or a lone file has none.
  if (a.stageFile.empty() && a.assetServer.empty()) JudgeStoredVerdicts(a, self, &verdicts);

  bool passed = masterProblems.empty();
  for (const StageVerdict& v : verdicts) passed = passed && v.Passed();
  if (a.json) {
    if (!masterProblems.empty()) std::printf("%s\n", Vorn::MasterProblemsJson(masterProblems).c_str());
    for (const StageVerdict& v : verdicts) std::printf("%s\n", Vorn::StageVerdictJson(v).c_str());
  } else {
    std::fputs(Vorn::FormatCheckTable(verdicts, masterProblems).c_str(), stdout);
  }
  return passed ? 0 : kExitFailed;
}

// The search child's work: each --set and --replay of one stage, every run in a fork of the stage
// opened once, one verdict line per run in the order asked.
int SolveOne(const Args& a) {
  engine::Log::SetStderrEnabled(false);
  const Vorn::StageSource source =
      a.stageFile.empty() ? Vorn::StageSource::Named(a.positional.at(0)) : Vorn::StageSource::File(a.stageFile);
  Vorn::StageSnapshotPlayer player(source, CheckOptions(a), platform::SystemProcesses());
  if (!player.problems().empty()) {
    StageVerdict v;
    v.name = source.DisplayName();
    v.problems = player.problems();
    std::printf("%s\n", Vorn::StageVerdictJson(v).c_str());
    return kExitFailed;
  }
  auto print = [](Vorn::StageRunVerdict run) {
    StageVerdict v;
    v.runs.push_back(std::move(run));
    std::printf("%s\n", Vorn::StageVerdictJson(v).c_str());
    std::fflush(stdout);
  };
  for (const std::string& text : a.sets) {
    std::optional<std::vector<Vorn::CheckRope>> ropes = Vorn::ParseRopeSetArgument(text);
    Vorn::StageRunVerdict bad;
    bad.errors.push_back("the set '" + text + "' cannot be read");
    print(ropes ? player.Play(*ropes) : bad);
  }
  for (int k : a.replayIndices) print(player.Play(player.solution(), Vorn::PerturbedReplays()[static_cast<size_t>(k)]));
  return 0;
}

// What the search needs of a stage, from its template as the editor reads it; nullopt with the
// reason in *error.
std::optional<Vorn::SolveStage> SolveInput(const std::string& name, const std::optional<Vorn::StageDocument>& doc,
                                           const std::optional<std::string>& bytes, std::vector<std::string> stageArgs,
                                           std::string* error) {
  if (!doc || !bytes) {
    if (error->empty()) *error = "the template cannot be read";
    return std::nullopt;
  }
  Vorn::SolveStage s;
  s.name = name;
  s.stageArgs = std::move(stageArgs);
  s.stageHash = Vorn::StageFileHash(*bytes);
  const Vorn::StageNumbers numbers = doc->Numbers();
  s.limits = {numbers.maxRopeLength, numbers.maxRopeLengthAtOnce};
  for (const Vorn::StageItem& pin : doc->ItemsOf(Vorn::StageItemKind::Pin)) s.pins.push_back({pin.ref.name, pin.position});
  const std::vector<Vorn::StageItem> starts = doc->ItemsOf(Vorn::StageItemKind::StartPoint);
  if (!starts.empty()) s.start = starts.front().position;
  for (const Vorn::SolutionRope& r : doc->Solution()) s.solution.emplace_back(r.from, r.to);
  return s;
}

// A stored verdict's state against the stage file as it is: nullopt when it holds, else why not.
std::optional<std::string> StoredVerdictProblem(const std::filesystem::path& root, const Vorn::SolveStage& stage,
                                                std::optional<Vorn::StageSearchVerdict>* stored) {
  const std::filesystem::path file = Vorn::StageSearchVerdictPath(root, stage.name);
  const std::string regenerate = " (vorn-stage solve --store " + stage.name + " makes a new one)";
  std::optional<std::string> text = ReadBytes(file);
  if (!text) return "no stored search verdict " + file.string() + regenerate;
  *stored = Vorn::ParseStageSearchVerdictJson(*text);
  if (!*stored) return "the stored search verdict " + file.string() + " cannot be read" + regenerate;
  if ((*stored)->stageHash != stage.stageHash)
    return "the stored search verdict is stale: it was made for another version of the stage file" + regenerate;
  if ((*stored)->simulationVersion != engine::kSimulationVersion)
    return "the stored search verdict is stale: made under simulation version " +
           std::to_string((*stored)->simulationVersion) + ", this is " + std::to_string(engine::kSimulationVersion) +
           regenerate;
  const auto& replays = Vorn::PerturbedReplays();
  bool sameReplays = (*stored)->replays.size() == replays.size();
  for (size_t i = 0; sameReplays && i < replays.size(); ++i)
    sameReplays = (*stored)->replays[i].label == replays[i].label;
  if (!sameReplays) return "the stored search verdict is stale: it holds other perturbed replays" + regenerate;
  return std::nullopt;
}

Vorn::SolveOptions SolveOptionsFor(const Args& a, const std::string& self, bool showProgress) {
  Vorn::SolveOptions o;
  o.childCommand = {self, "solve-one"};
  if (!a.contentDir.empty()) o.childCommand.insert(o.childCommand.end(), {"--content-dir", a.contentDir});
  o.jobs = a.jobs > 0 ? a.jobs : platform::SystemProcesses().AvailableCores();
  o.bothWays = a.bothWays;
  o.replays = a.replays;
  if (showProgress) {
    // One line a second at most, on standard error, so the report on standard output stays clean.
    auto last = std::make_shared<std::chrono::steady_clock::time_point>();
    const auto begin = std::chrono::steady_clock::now();
    o.progress = [last, begin](const Vorn::SolveProgress& p) {
      const auto now = std::chrono::steady_clock::now();
      if (now - *last < std::chrono::seconds(1) && p.stagesDone < p.stages) return;
      *last = now;
      std::fprintf(stderr, "solve: %lds, %ld runs played, %ld waiting, %zu of %zu stages done\n",
                   static_cast<long>(std::chrono::duration_cast<std::chrono::seconds>(now - begin).count()), p.played,
                   p.waiting, p.stagesDone, p.stages);
    };
  }
  return o;
}

// The stages to search or check: the named master stages (all when none), or one stage file.
bool ReadSolveInputs(const Args& a, std::vector<Vorn::SolveStage>* inputs, std::vector<std::string>* failures,
                     std::filesystem::path* root) {
  if (!a.stageFile.empty()) {
    std::string error;
    const std::string name = Vorn::StageSource::File(a.stageFile).DisplayName();
    std::optional<std::string> bytes = ReadBytes(a.stageFile);
    std::optional<Vorn::StageDocument> doc;
    if (bytes) doc = Vorn::StageDocument::FromText(*bytes, Vorn::StageMaster::Param(0, name, "", false), &error);
    if (auto s = SolveInput(name, doc, bytes, {"--stage-file", a.stageFile}, &error))
      inputs->push_back(std::move(*s));
    else
      failures->push_back(name + ": " + error);
    return true;
  }
  Vorn::StageMasterCheck master;
  std::string error;
  if (!ReadMaster(a, &master, &error, root)) {
    std::fprintf(stderr, "vorn-stage: %s\n", error.c_str());
    return false;
  }
  std::vector<std::string> names = a.positional;
  for (const std::string& n : names) {
    const bool known = std::any_of(master.entries.begin(), master.entries.end(),
                                   [&](const auto& e) { return e.param.ResourceName() == n; });
    if (!known) failures->push_back(n + ": the stage master has no entry for it");
  }
  for (const auto& e : master.entries) {
    const std::string& name = e.param.ResourceName();
    if (!names.empty() && std::find(names.begin(), names.end(), name) == names.end()) continue;
    if (std::any_of(inputs->begin(), inputs->end(), [&](const Vorn::SolveStage& s) { return s.name == name; }))
      continue;
    error.clear();
    const std::optional<std::string> bytes = ReadBytes(Vorn::StageTemplatePath(*root, name));
    const std::optional<Vorn::StageDocument> doc = Vorn::StageDocument::Load(*root, e.param, &error);
    if (auto s = SolveInput(name, doc, bytes, {name}, &error))
      inputs->push_back(std::move(*s));
    else
      failures->push_back(name + ": " + error);
  }
  return true;
}

int Solve(const Args& a, const std::string& self) {
  for (const std::string& n : a.positional)
    if (auto p = NameProblem(n)) return Usage(*p);
  if (!a.stageFile.empty() && !a.positional.empty()) return Usage("--stage-file takes no stage names");
  if (!a.stageFile.empty() && a.store) return Usage("--store writes the master's stages only");
  std::vector<Vorn::SolveStage> inputs;
  std::vector<std::string> failures;
  std::filesystem::path root;
  if (!ReadSolveInputs(a, &inputs, &failures, &root)) return kExitUsage;
  bool passed = failures.empty();
  for (const std::string& f : failures) std::printf("%s\n", f.c_str());
  // Each stage is reported, and stored, as soon as it is done: a long run stopped half way keeps
  // the stages it finished.
  Vorn::SolveOptions options = SolveOptionsFor(a, self, true);
  options.stageDone = [&](const Vorn::SolveResult& r) {
    const Vorn::StageSearchVerdict& v = r.verdict;
    std::vector<std::string> reasons = r.problems;
    for (const std::string& reason : Vorn::SearchVerdictReasons(v, a.margin)) reasons.push_back(reason);
    passed = passed && reasons.empty();
    std::printf("%s %s: solution %s, %ld sets played (up to %d ropes)\n", v.stage.c_str(),
                reasons.empty() ? "passed" : "FAILED", Vorn::RopeSetText(v.solution, v.solutionCost).c_str(),
                v.setsPlayed, v.largestSet);
    for (const Vorn::FoundRopeSet& w : v.wins)
      std::printf("  wins: %s%s\n", Vorn::RopeSetText(w.ropes, w.cost).c_str(),
                  Vorn::IsSolutionSet(w.ropes, v.solution) ? "  (the solution)" : "");
    if (!v.replays.empty()) {
      size_t won = 0;
      for (const Vorn::ReplayOutcome& o : v.replays) won += o.won ? 1 : 0;
      std::printf("  replays: %zu of %zu won\n", won, v.replays.size());
    }
    for (const std::string& reason : reasons) std::printf("  - %s\n", reason.c_str());
    if (a.store && r.problems.empty() && a.replays) {
      const std::filesystem::path file = Vorn::StageSearchVerdictPath(root, v.stage);
      std::error_code ec;
      std::filesystem::create_directories(file.parent_path(), ec);
      if (const engine::Result<void> w = engine::WriteFileSafely(file, Vorn::StageSearchVerdictJson(v)); !w) {
        std::printf("  - the verdict could not be stored: %s\n", w.ErrorText().c_str());
        passed = false;
      } else {
        std::printf("  stored %s\n", file.string().c_str());
      }
    } else if (a.store) {
      std::printf("  not stored: %s\n", a.replays ? "the search had problems" : "--no-replays leaves the verdict incomplete");
    }
    std::fflush(stdout);
  };
  Vorn::SolveStages(platform::SystemProcesses(), inputs, options);
  return passed ? 0 : kExitFailed;
}

// Judges each checked master stage by its stored verdict; stages whose verdict is missing or
// stale are searched again (all at once), so their reasons say what a new verdict would hold.
void JudgeStoredVerdicts(const Args& a, const std::string& self, std::vector<StageVerdict>* verdicts) {
  Args solveArgs = a;
  solveArgs.positional.clear();
  for (const StageVerdict& v : *verdicts)
    if (v.stageNo > 0) solveArgs.positional.push_back(v.name);
  if (solveArgs.positional.empty()) return;
  std::vector<Vorn::SolveStage> inputs;
  std::vector<std::string> failures;
  std::filesystem::path root;
  if (!ReadSolveInputs(solveArgs, &inputs, &failures, &root)) return;
  std::vector<Vorn::SolveStage> again;
  // A stage the master lists twice gets its verdict's reasons at each of its entries.
  auto addTo = [&](const std::string& name, const std::string& problem) {
    for (StageVerdict& v : *verdicts)
      if (v.stageNo > 0 && v.name == name) v.problems.push_back(problem);
  };
  for (const Vorn::SolveStage& s : inputs) {
    std::optional<Vorn::StageSearchVerdict> stored;
    if (std::optional<std::string> problem = StoredVerdictProblem(root, s, &stored)) {
      addTo(s.name, *problem);
      again.push_back(s);
      continue;
    }
    for (const std::string& reason : Vorn::SearchVerdictReasons(*stored, a.margin)) addTo(s.name, reason);
  }
  if (again.empty()) return;
  Args fresh = a;
  fresh.replays = true;
  for (const Vorn::SolveResult& r :
       Vorn::SolveStages(platform::SystemProcesses(), again, SolveOptionsFor(fresh, self, !a.json))) {
    for (const std::string& p : r.problems) addTo(r.verdict.stage, "search: " + p);
    for (const std::string& reason : Vorn::SearchVerdictReasons(r.verdict, a.margin))
      addTo(r.verdict.stage, "searched again: " + reason);
  }
}

int Shot(const Args& a) {
  const size_t want = a.stageFile.empty() ? 2 : 1;
  if (a.positional.size() != want) return Usage("shot takes a stage name (or --stage-file) and an output file");
  if (a.stageFile.empty())
    if (auto p = NameProblem(a.positional[0])) return Usage(*p);
  const Vorn::StageSource source =
      a.stageFile.empty() ? Vorn::StageSource::Named(a.positional[0]) : Vorn::StageSource::File(a.stageFile);
  const std::filesystem::path out = a.positional.back();
  std::string error;
  if (a.solved && a.title) return Usage("shot takes --solved or --title, not both");
  Vorn::StageShot shot;
  shot.solved = a.solved;
  shot.title = a.title;
  shot.framesAfter = a.framesAfter;
  shot.width = a.width;
  shot.height = a.height;
  if (!Vorn::ShootStage(source, out, shot, CheckOptions(a), &error)) {
    std::fprintf(stderr, "vorn-stage: %s\n", error.c_str());
    return kExitFailed;
  }
  std::printf("%s\n", out.string().c_str());
  return 0;
}

std::optional<std::string> ReadBytes(const std::filesystem::path& file) {
  engine::Result<std::string> text = engine::ReadInputFile(file);
  if (!text) return std::nullopt;
  return std::move(*text);
}

// Formats one stage; the files it changed (or, with checkOnly, would change) go to *changed.
// With checkOnly the stage and the master are formatted in a scratch copy, the content untouched.
bool FormatOne(const std::filesystem::path& root, const std::string& name, bool checkOnly,
               std::vector<std::filesystem::path>* changed, std::string* error) {
  const std::vector<std::filesystem::path> files = {Vorn::StageTemplatePath(root, name), Vorn::StageMasterPath(root)};
  std::vector<std::optional<std::string>> before;
  for (const auto& f : files) before.push_back(ReadBytes(f));
  std::filesystem::path target = root;
  std::optional<Vorn::TempFolder> scratch;
  if (checkOnly) {
    scratch.emplace();
    if (scratch->path().empty()) {
      *error = "cannot make a scratch folder";
      return false;
    }
    target = scratch->path();
    const std::vector<std::filesystem::path> copies = {Vorn::StageTemplatePath(target, name),
                                                       Vorn::StageMasterPath(target)};
    for (size_t i = 0; i < files.size(); ++i) {
      if (!before[i]) continue;
      std::filesystem::create_directories(copies[i].parent_path());
      if (const engine::Result<void> w = engine::WriteFileSafely(copies[i], *before[i]); !w) {
        *error = w.ErrorText();
        return false;
      }
    }
  }
  const Vorn::StageFormatResult r = Vorn::FormatStage(target, name);
  if (!r.ok) {
    *error = name + ":";
    for (const std::string& reason : r.reasons) *error += " " + reason;
    return false;
  }
  const std::vector<std::filesystem::path> written = {Vorn::StageTemplatePath(target, name),
                                                      Vorn::StageMasterPath(target)};
  for (size_t i = 0; i < files.size(); ++i)
    if (ReadBytes(written[i]) != before[i] && std::find(changed->begin(), changed->end(), files[i]) == changed->end())
      changed->push_back(files[i]);
  return true;
}

int Format(const Args& a) {
  for (const std::string& n : a.positional)
    if (auto p = NameProblem(n)) return Usage(*p);
  Vorn::StageMasterCheck master;
  std::filesystem::path root;
  std::string error;
  if (!ReadMaster(a, &master, &error, &root)) {
    std::fprintf(stderr, "vorn-stage: %s\n", error.c_str());
    return kExitUsage;
  }
  std::vector<std::string> names = a.positional;
  if (names.empty())
    for (const auto& e : master.entries)
      if (std::find(names.begin(), names.end(), e.param.ResourceName()) == names.end())
        names.push_back(e.param.ResourceName());
  std::vector<std::filesystem::path> changed;
  size_t failures = 0;
  for (const std::string& name : names) {
    if (!FormatOne(root, name, a.checkOnly, &changed, &error)) {
      std::fprintf(stderr, "vorn-stage: %s\n", error.c_str());
      ++failures;
    }
  }
  for (const auto& f : changed) std::printf("%s %s\n", a.checkOnly ? "would change" : "changed", f.string().c_str());
  if (failures > 0) {
    std::printf("%zu of %zu %s could not be formatted\n", failures, names.size(), names.size() == 1 ? "stage" : "stages");
    return kExitFailed;
  }
  if (changed.empty())
    std::printf("%zu %s formatted, nothing to change\n", names.size(), names.size() == 1 ? "stage" : "stages");
  return a.checkOnly && !changed.empty() ? kExitFailed : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage("no command");
  const std::string command = argv[1];
  if (command == "--help" || command == "-h" || command == "help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  int exitCode = kExitUsage;
  auto args = Parse(argc, argv, &exitCode);
  if (!args) return exitCode;
  // A stage file that is no plain file (a FIFO, a device) or is too large is refused before any
  // session or child reads it.
  if (!args->stageFile.empty())
    if (engine::Result<std::string> text = engine::ReadInputFile(args->stageFile); !text) {
      std::fprintf(stderr, "vorn-stage: %s\n", text.ErrorText().c_str());
      return kExitUsage;
    }
  if (engine::Result<void> served = Vorn::ServedStages::CheckOptions(args->assetServer, args->assetVersion); !served)
    return Usage(served.ErrorText());
  // The other commands read or rewrite the content's own files.
  if (!args->assetServer.empty() && command != "check" && command != "check-one" && command != "shot")
    return Usage("--asset-server is for check and shot");
  if (command == "check-one") {
    if (args->stageFile.empty() == args->positional.empty() || args->positional.size() > 1)
      return Usage("check-one takes one stage name or --stage-file");
    return CheckOne(*args);
  }
  if (command == "solve-one") {
    if (args->stageFile.empty() == args->positional.empty() || args->positional.size() > 1)
      return Usage("solve-one takes one stage name or --stage-file");
    return SolveOne(*args);
  }
  if (command == "check" || command == "solve") {
    const std::string self = platform::SystemProcesses().SelfExecutable().string();
    if (self.empty()) {
      std::fprintf(stderr, "vorn-stage: cannot find its own program file\n");
      return kExitUsage;
    }
    return command == "check" ? Check(*args, self) : Solve(*args, self);
  }
  if (command == "shot") return Shot(*args);
  if (command == "format") return Format(*args);
  return Usage("unknown command '" + command + "'");
}
