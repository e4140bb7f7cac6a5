// StageCheckRunner: posix_spawn with a fixed argv, output to a file, waitpid(WNOHANG) each frame.
#include "game/editor/stage_check_runner.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "engine/core/file_io.h"

namespace Vorn {

namespace {

// The checker's output file, or "" when it cannot be read (the parse then says so).
std::string ReadAll(const std::filesystem::path& p) { return engine::ReadInputFile(p).ValueOr(std::string()); }

void AddStrings(const nlohmann::json& j, const char* key, std::vector<std::string>* out) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_array()) return;
  for (const auto& v : *it)
    if (v.is_string()) out->push_back(v.get<std::string>());
}

}  // namespace

bool ParseStageCheckOutput(const std::string& output, StageCheckVerdict* verdict, std::string* error) {
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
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

StageCheckRunner::StageCheckRunner(std::filesystem::path program) : program_(std::move(program)) {}

StageCheckRunner::~StageCheckRunner() {
  Kill();
  std::error_code ec;
  if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
}

std::filesystem::path StageCheckRunner::DefaultProgram() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  std::filesystem::path p = self.parent_path() / "vorn-stage";
  if (std::filesystem::exists(p, ec)) return p;
  return {};
}

void StageCheckRunner::Kill() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
}

void StageCheckRunner::Start(const std::string& templateText, const std::filesystem::path& contentDir) {
  Kill();
  verdict_ = {};
  error_.clear();
  std::error_code ec;
  if (program_.empty() || !std::filesystem::exists(program_, ec)) {
    state_ = State::NotBuilt;
    return;
  }
  if (dir_.empty()) {
    // A private folder (mkdtemp makes it 0700), so no other user can swap the file under us.
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "vorn-editor-XXXXXX").string();
    if (ec || !::mkdtemp(pattern.data())) {
      state_ = State::Failed;
      error_ = "no temporary folder for the checker";
      return;
    }
    dir_ = pattern;
  }
  const std::filesystem::path stageFile = dir_ / "stage.json";
  const std::filesystem::path outFile = dir_ / "check.out";
  if (const engine::Result<void> written = engine::WriteFileSafely(stageFile, templateText); !written) {
    state_ = State::Failed;
    error_ = written.ErrorText();
    return;
  }
  std::vector<std::string> args = {program_.string(),   "check",        "--json",          "--content-dir",
                                   contentDir.string(), "--stage-file", stageFile.string()};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, program_.c_str(), &actions, nullptr, argv.data(), ::environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    state_ = State::Failed;
    error_ = "the checker could not start: " + std::string(std::strerror(rc));
    return;
  }
  pid_ = pid;
  state_ = State::Running;
}

void StageCheckRunner::Wait() { Collect(true); }

void StageCheckRunner::Poll() { Collect(false); }

void StageCheckRunner::Collect(bool block) {
  if (state_ != State::Running || pid_ <= 0) return;
  int status = 0;
  pid_t r = 0;
  do {
    r = ::waitpid(pid_, &status, block ? 0 : WNOHANG);
  } while (r < 0 && errno == EINTR);
  if (r == 0) return;
  pid_ = -1;
  if (r < 0 || !WIFEXITED(status)) {
    state_ = State::Failed;
    error_ = "the checker stopped without finishing";
    return;
  }
  exitCode_ = WEXITSTATUS(status);
  std::string why;
  if (ParseStageCheckOutput(ReadAll(dir_ / "check.out"), &verdict_, &why)) {
    state_ = State::Done;
  } else {
    state_ = State::Failed;
    error_ = why + " (exit code " + std::to_string(exitCode_) + ")";
  }
}

}  // namespace Vorn
