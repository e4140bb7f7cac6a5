// SolveStages: the queue of child runs, size by size per stage, and what their lines say.
#include "game/check/stage_solver.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <thread>

#include "engine/core/file_io.h"
#include "engine/core/simulation_version.h"
#include "game/check/check_report.h"
#include "game/check/run_perturbation.h"
#include "game/check/temp_folder.h"
#include "platform/process/processes.h"

namespace Vorn {
namespace {

// How often the running children are looked at.
constexpr auto kPollPeriod = std::chrono::milliseconds(20);

// One child's work: sets of one stage at one size, or replays of its solution.
struct Batch {
  size_t stage = 0;
  int size = 0;
  std::vector<RopeSetIndices> sets;
  std::vector<int> replays;
};

// The progress of one stage's search. Sets and winners hold indices into candidates, so candidates
// must not change once Begin has filled it.
struct StageState {
  std::vector<CandidateRope> candidates;
  int size = 0;
  size_t pendingSets = 0;   // batches of this size not back yet, in sets
  size_t pendingReplays = 0;
  std::vector<RopeSetIndices> winners;
  bool searchDone = false;
  bool reported = false;
  SolveResult result;
};

// A started child. Its batch stays here until Collect matches the output lines to the sets and
// replays that were asked for.
struct RunningChild {
  Batch batch;
  std::unique_ptr<platform::ChildProcess> process;
  std::filesystem::path output;
};

// Parses the output line by line and skips lines that are no verdict. A last line without a
// newline still counts.
std::vector<StageVerdict> VerdictLines(const std::string& text) {
  std::vector<StageVerdict> out;
  for (size_t start = 0; start < text.size();) {
    const size_t nl = text.find('\n', start);
    const size_t stop = nl == std::string::npos ? text.size() : nl;
    if (auto v = ParseStageVerdictJson(std::string_view(text).substr(start, stop - start))) out.push_back(std::move(*v));
    start = stop + 1;
  }
  return out;
}

// Runs all stages through one queue on a single thread. Begin queues a stage's replays and its
// sets of one rope; StartNext turns a batch into a child process; Run polls the children and
// passes each ended one to Collect, which stores the results and, once a whole size is back, calls
// NextSize to queue the next. A stage is done when its search has ended and no sets or replays are
// pending. states_ keeps its length from construction on, so references into it stay valid.
class Solver {
 public:
  Solver(platform::Processes& processes, const std::vector<SolveStage>& stages, const SolveOptions& options)
      : processes_(processes), stages_(stages), options_(options), states_(stages.size()) {}

  std::vector<SolveResult> Run() {
    if (scratch_.path().empty()) {
      for (size_t i = 0; i < stages_.size(); ++i) {
        Fail(i, "cannot make a scratch folder");
        states_[i].searchDone = true;
      }
      return Results();
    }
    for (size_t i = 0; i < stages_.size(); ++i) Begin(i);
    ReportDone();  // stages with nothing to play
    const int jobs = std::max(1, options_.jobs);
    while (!queue_.empty() || !running_.empty()) {
      while (!queue_.empty() && static_cast<int>(running_.size()) < jobs) StartNext();
      std::this_thread::sleep_for(kPollPeriod);
      // Goes backwards so that erasing entry r does not shift the entries still to be looked at.
      for (size_t r = running_.size(); r-- > 0;) {
        const std::optional<int> exit = running_[r].process->Poll();
        if (!exit) continue;
        // Taken out of running_ before Collect, whose progress report would otherwise still count
        // this batch as waiting.
        RunningChild done = std::move(running_[r]);
        running_.erase(running_.begin() + static_cast<std::ptrdiff_t>(r));
        Collect(done, *exit);
      }
    }
    return Results();
  }

 private:
  void Begin(size_t i) {
    const SolveStage& s = stages_[i];
    StageState& st = states_[i];
    StageSearchVerdict& v = st.result.verdict;
    v.stage = s.name;
    v.stageHash = s.stageHash;
    v.simulationVersion = engine::kSimulationVersion;
    v.bothWays = options_.bothWays;
    v.solution = s.solution;
    // Checked before anything is queued: a name holding '>' or ',' would be split wrongly on the
    // child's command line. Such a stage ends here, with nothing played.
    for (const SearchPin& p : s.pins)
      if (auto problem = PinNameProblem(p.name)) Fail(i, *problem);
    if (!st.result.problems.empty()) {
      st.searchDone = true;
      return;
    }
    std::vector<CandidateRope> all = ReachableRopes(s.pins, s.limits);
    st.candidates = options_.bothWays ? all : OneWayRopes(all, s.pins, s.start);
    // The solution's cost is the sum of the straight distances between its pins. A rope that names
    // an unknown pin adds nothing.
    for (const auto& [a, b] : s.solution) {
      auto pa = std::find_if(s.pins.begin(), s.pins.end(), [&](const SearchPin& p) { return p.name == a; });
      auto pb = std::find_if(s.pins.begin(), s.pins.end(), [&](const SearchPin& p) { return p.name == b; });
      if (pa != s.pins.end() && pb != s.pins.end()) v.solutionCost += glm::distance(pa->position, pb->position);
    }
    if (options_.replays && !s.solution.empty()) {
      const int n = static_cast<int>(PerturbedReplays().size());
      v.replays.resize(static_cast<size_t>(n));
      // Two children share the replays: each is a whole run of the solution, the longest work.
      for (int half = 0; half < 2; ++half) {
        Batch b;
        b.stage = i;
        // Deals the replays out alternately: of five, the first child gets 0, 2 and 4, the second
        // 1 and 3. They go to the front of the queue, so they start before the sets waiting there.
        for (int k = half; k < n; k += 2) b.replays.push_back(k);
        st.pendingReplays += b.replays.size();
        queue_.push_front(std::move(b));
      }
    }
    NextSize(i);
  }

  // Queues the next size's sets, or ends the stage's search when there are none.
  void NextSize(size_t i) {
    StageState& st = states_[i];
    while (!st.searchDone) {
      ++st.size;
      std::vector<RopeSetIndices> sets =
          st.size > options_.maxSetSize
              ? std::vector<RopeSetIndices>{}
              : RopeSetsOfSize(st.candidates, st.size, stages_[i].limits.budget, st.winners);
      if (sets.empty()) {
        st.searchDone = true;
        break;
      }
      st.result.verdict.largestSet = st.size;
      st.pendingSets = sets.size();
      const size_t per = static_cast<size_t>(std::max(1, options_.setsPerChild));
      // Cuts the sets into batches of at most setsPerChild: 25 sets with 10 per child make batches
      // of 10, 10 and 5.
      for (size_t at = 0; at < sets.size(); at += per) {
        Batch b;
        b.stage = i;
        b.size = st.size;
        b.sets.assign(sets.begin() + static_cast<std::ptrdiff_t>(at),
                      sets.begin() + static_cast<std::ptrdiff_t>(std::min(sets.size(), at + per)));
        queue_.push_back(std::move(b));
      }
      break;
    }
  }

  void StartNext() {
    Batch b = std::move(queue_.front());
    queue_.pop_front();
    const SolveStage& s = stages_[b.stage];
    std::vector<std::string> argv = options_.childCommand;
    argv.insert(argv.end(), s.stageArgs.begin(), s.stageArgs.end());
    // Sets go before replays, each in batch order. Collect pairs output lines with jobs by
    // position, so this order must stay the same in both places.
    for (const RopeSetIndices& set : b.sets)
      argv.insert(argv.end(), {"--set", RopeSetArgument(RopeSetRopes(s.pins, states_[b.stage].candidates, set))});
    for (int k : b.replays) argv.insert(argv.end(), {"--replay", std::to_string(k)});
    RunningChild c;
    c.output = scratch_.path() / ("child-" + std::to_string(++started_) + ".out");
    auto process = processes_.Start(argv, c.output);
    // A child that did not start goes through Collect like an ended one. Without its results the
    // stage gets a problem, and the pending counts still go down, so the stage can finish.
    if (!process) {
      c.batch = std::move(b);
      Collect(c, -1);
      return;
    }
    c.process = std::move(*process);
    c.batch = std::move(b);
    running_.push_back(std::move(c));
  }

  // Books an ended child's results into its stage, then moves the stage on if that was the last
  // batch of its size.
  void Collect(const RunningChild& c, int exitCode) {
    const Batch& b = c.batch;
    StageState& st = states_[b.stage];
    const SolveStage& s = stages_[b.stage];
    engine::Result<std::string> text = engine::ReadInputFile(c.output);
    std::error_code ignored;
    std::filesystem::remove(c.output, ignored);
    std::vector<StageVerdict> lines = text ? VerdictLines(*text) : std::vector<StageVerdict>{};
    const size_t jobs = b.sets.size() + b.replays.size();
    // A single line with problems means the child could not play the stage at all, so its own
    // reasons are kept instead of a count of missing results.
    if (lines.size() == 1 && !lines[0].problems.empty()) {
      for (const std::string& p : lines[0].problems) Fail(b.stage, p);
    } else if (lines.size() != jobs) {
      // Lines are matched by position, so a lost one would shift those after it. The wrong count
      // is therefore a problem of the stage, which marks its verdict as incomplete.
      Fail(b.stage, "a search child ended with " + std::to_string(lines.size()) + " of its " + std::to_string(jobs) +
                        " results (exit code " + std::to_string(exitCode) + ")");
    }
    for (size_t k = 0; k < jobs; ++k) {
      // Null when this job has no line or its line does not hold exactly one run; the job then
      // counts as neither won nor decided.
      const StageRunVerdict* run = k < lines.size() && lines[k].runs.size() == 1 ? &lines[k].runs.front() : nullptr;
      if (run && !run->errors.empty())
        Fail(b.stage, "the run of " + RopeSetText(run->run.ropes, run->ropeSpent) + " logged: " + run->errors.front());
      if (k < b.sets.size()) {
        // Counts each set of the batch, with or without a result.
        ++played_;
        ++st.result.verdict.setsPlayed;
        const RopeSetIndices& set = b.sets[k];
        // A win counts only if every rope of the set was laid. If one was refused, the win belongs
        // to a smaller set, and recording this one would wrongly prune larger sets.
        if (run && run->decided && run->won && run->ropesLaid == static_cast<int>(set.size())) {
          st.winners.push_back(set);
          st.result.verdict.wins.push_back(
              {RopeSetRopes(s.pins, st.candidates, set), RopeSetCost(st.candidates, set)});
        }
      } else {
        const int index = b.replays[k - b.sets.size()];
        ReplayOutcome& o = st.result.verdict.replays[static_cast<size_t>(index)];
        o.label = PerturbedReplays()[static_cast<size_t>(index)].label;
        if (run) {
          o.decided = run->decided;
          // As with the sets, a win with a rope missing does not count.
          o.won = run->decided && run->won && run->ropesLaid == static_cast<int>(s.solution.size());
          o.frame = run->frame;
        }
      }
    }
    // The min keeps these unsigned counts from wrapping below zero.
    st.pendingSets -= std::min(st.pendingSets, b.sets.size());
    st.pendingReplays -= std::min(st.pendingReplays, b.replays.size());
    // The next size waits for the whole current one because each of its winners may prune it.
    // After a problem no further size is queued, but batches already in the queue still run.
    if (!b.sets.empty() && st.pendingSets == 0) {
      if (st.result.problems.empty()) {
        NextSize(b.stage);
      } else {
        st.searchDone = true;
      }
    }
    // Comes after NextSize, so the waiting count includes the newly queued size and a stage that
    // has just ended counts as done.
    Report();
    ReportDone();
  }

  // Adds a problem once per stage, since several children may well report the same one.
  void Fail(size_t i, const std::string& problem) {
    auto& problems = states_[i].result.problems;
    if (std::find(problems.begin(), problems.end(), problem) == problems.end()) problems.push_back(problem);
  }

  void Report() {
    if (!options_.progress) return;
    SolveProgress p;
    p.played = played_;
    for (const Batch& b : queue_) p.waiting += static_cast<long>(b.sets.size() + b.replays.size());
    for (const RunningChild& c : running_) p.waiting += static_cast<long>(c.batch.sets.size() + c.batch.replays.size());
    p.stages = stages_.size();
    for (const StageState& st : states_) p.stagesDone += IsDone(st) ? 1 : 0;
    options_.progress(p);
  }

  // The search can end while replays are still out, and the other way round, so both must be
  // finished.
  static bool IsDone(const StageState& st) { return st.searchDone && st.pendingReplays == 0 && st.pendingSets == 0; }

  // Children end in no fixed order, so equal costs are ordered by their ropes. The same wins then
  // come out in the same order on each run.
  static void SortWins(StageState& st) {
    auto& wins = st.result.verdict.wins;
    std::stable_sort(wins.begin(), wins.end(), [](const FoundRopeSet& a, const FoundRopeSet& b) {
      return a.cost < b.cost || (a.cost == b.cost && a.ropes < b.ropes);
    });
  }

  void ReportDone() {
    for (StageState& st : states_) {
      // The reported flag keeps stageDone to one call per stage, although this runs after each
      // child.
      if (st.reported || !IsDone(st)) continue;
      st.reported = true;
      SortWins(st);
      if (options_.stageDone) options_.stageDone(st.result);
    }
  }

  std::vector<SolveResult> Results() {
    // Has to come first: the loop below moves the results out of states_, and stageDone would then
    // get emptied ones.
    ReportDone();
    std::vector<SolveResult> out;
    for (StageState& st : states_) {
      SortWins(st);
      // Results come out in the order of the stages given, not in the order they finished.
      out.push_back(std::move(st.result));
    }
    return out;
  }

  platform::Processes& processes_;
  const std::vector<SolveStage>& stages_;
  const SolveOptions& options_;
  std::vector<StageState> states_;
  std::deque<Batch> queue_;
  std::vector<RunningChild> running_;
  TempFolder scratch_;
  long played_ = 0;
  // Numbers the output files so that no two children of this search share one.
  long started_ = 0;
};

}  // namespace

std::vector<SolveResult> SolveStages(platform::Processes& processes, const std::vector<SolveStage>& stages,
                                     const SolveOptions& options) {
  // The solver only refers to its arguments, which is enough because Run returns after the last
  // child has ended.
  return Solver(processes, stages, options).Run();
}

std::string RopeSetArgument(const std::vector<CheckRope>& ropes) {
  std::string out;
  for (const auto& [a, b] : ropes) out += (out.empty() ? "" : ",") + a + ">" + b;
  return out;
}

std::optional<std::vector<CheckRope>> ParseRopeSetArgument(const std::string& text) {
  std::vector<CheckRope> ropes;
  // Using <= lets an empty last piece be seen, so an empty text and one with a trailing comma,
  // such as "A>B,", are both rejected.
  for (size_t start = 0; start <= text.size();) {
    const size_t comma = std::min(text.find(',', start), text.size());
    const std::string rope = text.substr(start, comma - start);
    const size_t gt = rope.find('>');
    // Each piece needs exactly one '>' with a name on both sides: "A>", ">B" and "A>B>C" all make
    // the whole text malformed.
    if (gt == std::string::npos || gt == 0 || gt + 1 == rope.size() || rope.find('>', gt + 1) != std::string::npos)
      return std::nullopt;
    ropes.emplace_back(rope.substr(0, gt), rope.substr(gt + 1));
    start = comma + 1;
  }
  return ropes;
}

std::optional<std::string> PinNameProblem(const std::string& name) {
  if (name.empty() || name.find_first_of(">,") != std::string::npos)
    return "the pin name '" + name + "' cannot be searched (empty, or holding '>' or ',')";
  return std::nullopt;
}

}  // namespace Vorn
