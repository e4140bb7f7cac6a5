// StageCheckRunner: a child with a fixed argv through platform/process, output to a file, polled each frame.
#include "game/editor/stage_check_runner.h"

#include <stdlib.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "engine/core/file_io.h"

namespace Vorn {

namespace {

// The checker's output file, or "" when it cannot be read (the parse then says so).
std::string ReadAll(const std::filesystem::path& p) { return engine::ReadInputFile(p).ValueOr(std::string()); }

// Appends to what *out already holds, so several keys can feed one list. A missing key or a value
// that is not an array adds nothing, and elements that are not strings are skipped.
void AddStrings(const nlohmann::json& j, const char* key, std::vector<std::string>* out) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_array()) return;
  for (const auto& v : *it)
    if (v.is_string()) out->push_back(v.get<std::string>());
}

}  // namespace

// Fills a local verdict and moves it out only once the line is read, so *verdict stays untouched
// when no stage line is found.
bool ParseStageCheckOutput(const std::string& output, StageCheckVerdict* verdict, std::string* error) {
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    // With exceptions turned off, a line that is not JSON comes back as discarded and is skipped,
    // so other text around the verdict does no harm.
    const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("stage")) continue;
    StageCheckVerdict v;
    v.pass = j.value("pass", false);
    AddStrings(j, "reasons", &v.reasons);
    AddStrings(j, "problems", &v.reasons);
    if (auto runs = j.find("runs"); runs != j.end() && runs->is_array()) {
      for (const auto& r : *runs) {
        if (!r.is_object()) continue;
        StageCheckRunLine run;
        run.label = r.value("run", std::string());
        // A missing or non-string result, such as null, counts as "undecided".
        run.result = r.contains("result") && r["result"].is_string() ? r["result"].get<std::string>() : "undecided";
        run.frame = r.value("frame", 0L);
        run.ropeSpent = r.value("ropeSpent", 0.0f);
        run.ropeLeft = r.value("ropeLeft", 0.0f);
        v.runs.push_back(std::move(run));
      }
    }
    *verdict = std::move(v);
    return true;
  }
  *error = "the checker printed no verdict";
  return false;
}

StageCheckRunner::StageCheckRunner(std::filesystem::path program, platform::Processes& processes)
    : program_(std::move(program)), processes_(processes) {}

// The child goes before the folder, since its output file lives there. The error code form of
// remove_all keeps a failed removal from throwing out of the destructor.
StageCheckRunner::~StageCheckRunner() {
  Kill();
  std::error_code ec;
  if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
}

// An empty path is a valid answer here: Start turns it into NotBuilt.
std::filesystem::path StageCheckRunner::DefaultProgram() {
  const std::filesystem::path self = platform::SystemProcesses().SelfExecutable();
  if (self.empty()) return {};
  std::error_code ec;
  std::filesystem::path p = self.parent_path() / "vorn-stage";
  if (std::filesystem::exists(p, ec)) return p;
  return {};
}

// Releasing the handle is all that stopping takes; with no child it does nothing.
void StageCheckRunner::Kill() { child_.reset(); }

// Each early return sets state_ first, so the caller finds NotBuilt, Failed or Running afterwards.
// The old verdict and error are cleared up front so they cannot be taken for the new run's.
void StageCheckRunner::Start(const std::string& templateText, const std::filesystem::path& contentDir) {
  Kill();
  verdict_ = {};
  error_.clear();
  std::error_code ec;
  if (program_.empty() || !std::filesystem::exists(program_, ec)) {
    state_ = State::NotBuilt;
    return;
  }
  // The folder is made once and reused by later runs under the same two file names, which is why
  // the previous child must be stopped before this point.
  if (dir_.empty()) {
    // A private folder (mkdtemp makes it 0700), so no other user can swap the file under us.
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "vorn-editor-XXXXXX").string();
    // mkdtemp writes the real name over the X characters in place, so pattern has to be a mutable
    // string and holds the folder's path afterwards.
    if (ec || !::mkdtemp(pattern.data())) {
      state_ = State::Failed;
      error_ = "no temporary folder for the checker";
      return;
    }
    // Set only on success, so after a failure the next Start tries again and the destructor has
    // nothing to remove.
    dir_ = pattern;
  }
  const std::filesystem::path stageFile = dir_ / "stage.json";
  const std::filesystem::path outFile = dir_ / "check.out";
  if (const engine::Result<void> written = engine::WriteFileSafely(stageFile, templateText); !written) {
    state_ = State::Failed;
    error_ = written.ErrorText();
    return;
  }
  auto child = processes_.Start({program_.string(), "check", "--json", "--content-dir", contentDir.string(),
                                 "--stage-file", stageFile.string()},
                                outFile);
  if (!child) {
    state_ = State::Failed;
    error_ = "the checker could not start: " + child.ErrorText();
    return;
  }
  child_ = std::move(*child);
  state_ = State::Running;
}

void StageCheckRunner::Wait() { Collect(true); }

void StageCheckRunner::Poll() { Collect(false); }

void StageCheckRunner::Collect(bool block) {
  // Makes Poll and Wait harmless in every other state, so a finished run is collected just once.
  if (state_ != State::Running || !child_) return;
  // A blocking wait yields an exit code; a poll may yield nullopt, which means the child is still
  // going and state_ stays Running.
  const std::optional<int> exit = block ? std::optional<int>(child_->Wait()) : child_->Poll();
  if (!exit) return;
  child_.reset();
  // A signal (128 + its number) or a lost child is no finished run, whatever the file holds.
  if (*exit < 0 || *exit >= 128) {
    state_ = State::Failed;
    error_ = "the checker stopped without finishing";
    return;
  }
  exitCode_ = *exit;
  std::string why;
  // Codes 0 to 127 all get this far, and the printed verdict decides: exit code 1 with a stage
  // line is Done, with pass as printed, while exit code 0 without one is Failed.
  if (ParseStageCheckOutput(ReadAll(dir_ / "check.out"), &verdict_, &why)) {
    state_ = State::Done;
  } else {
    state_ = State::Failed;
    error_ = why + " (exit code " + std::to_string(exitCode_) + ")";
  }
}

}  // namespace Vorn
