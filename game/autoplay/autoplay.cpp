// Autoplay: the stage loop over the title, in-game and result screens, by touch.
#include "game/autoplay/autoplay.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/core/file_io.h"
#include "engine/core/find.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/prefs/preference_store.h"
#include "engine/runtime/application.h"
#include "engine/runtime/application_hooks.h"
#include "engine/task/frame_awaiters.h"
#include "engine/ui/button.h"
#include "game/ads/ad_network_manager.h"
#include "game/autoplay/stage_touch_driver.h"
#include "game/flow/game_manager.h"
#include "game/model/main_game_model.h"
#include "game/flow/main_game_scene.h"
#include "game/flow/main_game_ui_scene.h"
#include "game/flow/sequence_manager.h"
#include "game/model/user_save_data.h"
#include "game/stage/master_data_manager.h"
#include "game/stage/stage_manager.h"
#include "game/ui/result_ui.h"
#include "game/ui/title_ui.h"
#include "platform/process/processes.h"

namespace Vorn {

namespace task = engine::task;

namespace {

// Note: every awaited task below is held in a local first. This compiler (GCC 12) can destroy a
// temporary inside a co_await expression twice, which frees shared state under its owners.

int64_t Now() { return engine::Time::FrameCount(); }

UserSaveData& Save() { return GameManager::Instance().GetUserSaveData(); }

// Counts the log's error lines for as long as it lives (the coroutine's frame).
class ErrorCounter {
 public:
  ErrorCounter() : count_(std::make_shared<std::atomic<int>>(0)) {
    auto count = count_;
    sink_ = engine::Log::AddSink([count](engine::LogLevel level, const std::string&) {
      if (level == engine::LogLevel::Error || level == engine::LogLevel::Exception) ++*count;
    });
  }
  ~ErrorCounter() { engine::Log::RemoveSink(sink_); }
  ErrorCounter(const ErrorCounter&) = delete;
  ErrorCounter& operator=(const ErrorCounter&) = delete;
  int count() const { return *count_; }

 private:
  std::shared_ptr<std::atomic<int>> count_;
  int sink_ = 0;
};

// The per-stage rows of the report file, written again (safely) as each stage finishes so a
// stopped run keeps them.
class ReportFile {
 public:
  explicit ReportFile(const std::string& path) : path_(path), ok_(!path.empty()) {
    if (path.empty()) return;
    text_ = "index,stageNo,stage,random,solution,result,attempts,runFrames,frames,rssKb\n";
    Write();
  }
  void Add(const AutoplayStage& s) {
    if (!ok_) return;
    std::ostringstream row;
    row << s.index << ',' << s.stageNo << ',' << s.stageName << ',' << (s.random ? 1 : 0) << ','
        << (s.hadSolution ? 1 : 0) << ',' << (s.won ? "won" : "skipped") << ',' << s.attempts << ',' << s.runFrames
        << ',' << s.frames << ',' << s.residentKb << '\n';
    text_ += row.str();
    Write();
  }

 private:
  void Write() {
    if (const engine::Result<void> w = engine::WriteFileSafely(path_, text_); !w) {
      engine::Log::Error("autoplay: cannot write the report file: " + engine::Clipped(w.ErrorText()));
      ok_ = false;
    }
  }

  std::string path_;
  std::string text_;
  bool ok_;
};

bool IsPressable(const engine::Button* b) {
  return b && b->GetGameObject().IsActiveInHierarchy() && b->IsInteractable();
}

// The main game scene on its title, other than `previous` (the one just left), with no scene
// change running.
MainGameScene* TitleScene(const engine::Ref<MainGameScene>& previous) {
  MainGameScene* scene = engine::FindObjectOfType<MainGameScene>();
  if (!scene || scene == previous.Get() || !scene->IsReady() || scene->IsLeaving()) return nullptr;
  if (SequenceManager::Instance().IsChanging() || !MainGameModel::Instance().IsTitle()) return nullptr;
  MainGameUiScene* ui = MainGameUiScene::Instance();
  if (!ui || !ui->titleUi()) return nullptr;
  return scene;
}

// Steps frames until done(), closing any full-screen ad that comes up meanwhile.
task::Task<bool> Await(StageTouchDriver& driver, std::function<bool()> done, int maxFrames,
                       task::CancellationToken token) {
  const int64_t deadline = Now() + maxFrames;
  while (!done()) {
    if (Now() >= deadline) co_return false;
    if (AdNetworkManager::Instance().IsFullScreenAdShowing()) {
      task::Task<bool> close = driver.CloseFullScreenAd(static_cast<int>(deadline - Now()));
      co_await close;
      continue;
    }
    task::Task<> next = task::NextFrame(token);
    co_await next;
  }
  co_return true;
}

// Presses a screen button once it can be pressed, past any ad that covers the screen first.
task::Task<bool> PressPastAds(StageTouchDriver& driver, engine::Ref<engine::Button> button, int maxFrames,
                              task::CancellationToken token) {
  const int64_t deadline = Now() + maxFrames;
  while (Now() < deadline) {
    task::Task<bool> ready = Await(
        driver, [button] { return !button || IsPressable(button.Get()); }, static_cast<int>(deadline - Now()), token);
    if (!co_await ready || !button) co_return false;
    task::Task<bool> press = driver.PressButton(button, static_cast<int>(std::max<int64_t>(1, deadline - Now())));
    if (co_await press) co_return true;
  }
  co_return false;
}

engine::Ref<engine::Button> RefOf(engine::Button* b) { return b ? b->GetRef<engine::Button>() : nullptr; }

struct Session {
  AutoplayOptions options;
  task::CancellationToken token;
  AutoplayResult result;

  void Say(const std::string& line) const {
    if (options.lineSink) {
      options.lineSink(line);
      return;
    }
    std::fprintf(stdout, "%s\n", line.c_str());
    std::fflush(stdout);
  }
  // A problem is one error line; the run reports them all at its end.
  void Problem(const std::string& what) {
    engine::Log::Error("autoplay: " + what);
    result.problems.push_back(what);
  }
};

task::Task<> PlayStages(Session& session) {
  StageTouchDriver driver(session.token);
  AutoplayResult& result = session.result;
  ReportFile report(session.options.reportFile);
  const auto token = session.token;
  engine::Ref<MainGameScene> previous;
  auto titleUp = [&previous] { return TitleScene(previous) != nullptr; };
  task::Task<bool> first = Await(driver, titleUp, Autoplay::kScreenWaitFrames, token);
  if (!co_await first) {
    session.Problem("the title of the first stage never came up");
    co_return;
  }
  // The master is there once the game has opened.
  if (MasterDataManager* master = MasterDataManager::Instance())
    result.masterStages = static_cast<int>(master->GetStageMaster().size());

  for (int index = 1; index <= session.options.stages; ++index) {
    AutoplayStage stage;
    stage.index = index;
    const int64_t titleFrame = Now();
    MainGameScene* scene = TitleScene(previous);
    stage.stageNo = Save().StageNo();
    stage.stageName = scene->stageManager()->loadedStageName();
    stage.random = scene->stageManager()->isRandomStage();
    stage.hadSolution = StageTouchDriver::HasRecordedSolution(*scene->stageManager());
    if (!stage.hadSolution)
      session.Problem("stage " + std::to_string(stage.stageNo) + " (" + stage.stageName +
                      ") has no recorded solution; it is played without ropes");
    const std::string where = "stage " + std::to_string(stage.stageNo) + " (" + stage.stageName + ")";

    bool decided = false;
    for (int attempt = 1; attempt <= 2 && !decided; ++attempt) {
      stage.attempts = attempt;
      scene = TitleScene(previous);
      if (!scene) {
        session.Problem(where + ": its title is not up");
        co_return;
      }
      previous = scene->GetRef<MainGameScene>();
      MainGameUiScene* ui = MainGameUiScene::Instance();
      task::Task<bool> title =
          PressPastAds(driver, RefOf(ui->titleUi()->startButton()), Autoplay::kScreenWaitFrames, token);
      if (!co_await title) {
        session.Problem(where + ": the title's start button could not be pressed");
        co_return;
      }
      // The press took frames: what it pressed on is looked up again, not remembered.
      StageManager* manager = previous ? previous->stageManager() : nullptr;
      if (!manager) {
        session.Problem(where + ": the stage went away after the title");
        co_return;
      }
      const auto ropes = StageTouchDriver::RecordedSolution(*manager);
      task::Task<int> lay = driver.LaySolution(manager->GetRef<StageManager>(), ropes);
      const int laid = co_await lay;
      const size_t wanted = ropes.size();
      if (laid != static_cast<int>(wanted))
        engine::Log::Warning("autoplay: " + where + " took " + std::to_string(laid) + " of its " +
                             std::to_string(wanted) + " ropes");
      task::Task<bool> start = driver.PressStart(Autoplay::kScreenWaitFrames);
      if (!co_await start) {
        session.Problem(where + ": the start button could not be pressed");
        co_return;
      }
      task::Task<StageTouchDriver::RunResult> run = driver.WaitForResult();
      const StageTouchDriver::RunResult end = co_await run;
      if (!end.decided) {
        session.Problem(where + ": the run was not decided within " +
                        std::to_string(StageTouchDriver::kResultWaitFrames) + " frames");
        co_return;
      }
      stage.runFrames = end.frames;
      ui = MainGameUiScene::Instance();
      ResultUi* screen = ui ? ui->resultUi() : nullptr;
      if (!screen) {
        session.Problem(where + ": the result screen is not there");
        co_return;
      }
      if (end.won) {
        stage.won = decided = true;
        task::Task<bool> next =
            PressPastAds(driver, RefOf(screen->successNextButton()), Autoplay::kScreenWaitFrames, token);
        if (!co_await next) {
          session.Problem(where + ": the result's next button could not be pressed");
          co_return;
        }
      } else if (attempt == 1) {
        task::Task<bool> retry = PressPastAds(driver, RefOf(screen->retryButton()), Autoplay::kScreenWaitFrames, token);
        if (!co_await retry) {
          session.Problem(where + ": the retry button could not be pressed");
          co_return;
        }
        task::Task<bool> again = Await(driver, titleUp, Autoplay::kScreenWaitFrames, token);
        if (!co_await again) {
          session.Problem(where + ": the retried stage never came up");
          co_return;
        }
      } else {
        decided = true;
        // The skip plays the rewarded video; the next stage opens once it has closed.
        task::Task<bool> skip =
            PressPastAds(driver, RefOf(screen->failureNextButton()), Autoplay::kScreenWaitFrames, token);
        if (!co_await skip) {
          session.Problem(where + ": the skip button could not be pressed");
          co_return;
        }
      }
    }

    task::Task<bool> next = Await(driver, titleUp, Autoplay::kScreenWaitFrames, token);
    if (!co_await next) {
      session.Problem(where + ": the next stage never came up");
      co_return;
    }
    stage.frames = Now() - titleFrame;
    stage.residentKb = platform::SystemProcesses().ResidentMemoryKb();
    result.stages.push_back(stage);
    report.Add(stage);
    session.Say(Autoplay::StageLine(stage));
  }
  result.completed = true;
}

}  // namespace

task::Task<AutoplayResult> Autoplay::Play(AutoplayOptions options, task::CancellationToken token) {
  Session session{std::move(options), std::move(token), {}};
  ErrorCounter errors;
  session.result.firstFrame = Now();
  task::Task<> play = PlayStages(session);
  co_await play;
  session.result.lastFrame = Now();
  if (UserSaveData::IsExist()) session.result.savedStageNo = UserSaveData::Load().StageNo();
  session.result.saveIsDurable = engine::PreferenceStore::Instance().IsPersistent();
  session.result.errorLines = errors.count();
  session.Say(SummaryLine(session.result));
  co_return session.result;
}

void Autoplay::RegisterInProgram(AutoplayOptions options) {
  engine::ApplicationHooks::OnLoaded("autoplay", [options] {
    // Started now, before the first scene: it waits for the title like a player would.
    task::Task<AutoplayResult> play = Play(options);
    play.OnCompleted([play] {
      if (!play.IsSucceeded()) {
        // Cancelled by the engine's shut-down (the window closed): nothing more to say.
        if (play.IsFaulted()) engine::Application::Fail("autoplay: stopped by a failure");
        return;
      }
      const AutoplayResult r = play.GetResult();
      if (!r.completed || !r.problems.empty())
        engine::Application::Fail("autoplay: " + std::to_string(r.problems.size()) +
                                  " problem(s), the first: " + (r.problems.empty() ? "?" : r.problems.front()));
      else
        engine::Application::Quit();
    });
  });
}

std::string Autoplay::StageLine(const AutoplayStage& s) {
  std::string line =
      "autoplay: stage " + std::to_string(s.stageNo) + " (" + s.stageName + (s.random ? ", random" : "") + ") ";
  if (s.won)
    line += (s.attempts > 1 ? "won on the retry in " : "won in ") + std::to_string(s.runFrames) + " frames";
  else
    line += "lost " + std::to_string(s.attempts) + " times, skipped through the rewarded video";
  if (s.residentKb >= 0) line += ", rss " + std::to_string(s.residentKb) + " kB";
  return line;
}

std::string Autoplay::SummaryLine(const AutoplayResult& r) {
  int won = 0;
  int64_t maxKb = -1;
  for (const AutoplayStage& s : r.stages) {
    won += s.won ? 1 : 0;
    maxKb = std::max(maxKb, s.residentKb);
  }
  std::string line = "autoplay: " + std::to_string(r.stages.size()) + " stages, " + std::to_string(won) + " won, " +
                     std::to_string(r.stages.size() - static_cast<size_t>(won)) + " skipped, " +
                     std::to_string(r.errorLines) + " error lines, " + std::to_string(r.lastFrame - r.firstFrame) +
                     " frames, " +
                     (r.saveIsDurable ? "saved stage " + std::to_string(r.savedStageNo)
                                      : "nothing saved (the store is not writable; stage " +
                                            std::to_string(r.savedStageNo) + " was kept in memory only)");
  if (!r.stages.empty() && r.stages.front().residentKb >= 0) {
    const size_t pass = std::clamp<size_t>(static_cast<size_t>(std::max(r.masterStages, 1)), 1, r.stages.size());
    line += ", rss first pass (" + std::to_string(pass) + " stages) " + std::to_string(r.stages[pass - 1].residentKb) +
            " kB, at the end " + std::to_string(r.stages.back().residentKb) + " kB, max " + std::to_string(maxKb) +
            " kB";
  }
  if (!r.completed) line += ", stopped";
  return line;
}

}  // namespace Vorn
